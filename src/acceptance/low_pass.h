#pragma once
// The check's low-pass filter: a 4-pole Butterworth at 5 Hz for samples 64 a second, designed by
// the bilinear transform with the cut-off prewarped, as two second-order sections. It runs once,
// forward, and starts at rest on its first input: its state is as if that value had come in
// forever, so a stretch does not begin with a step from 0.

#include <array>
#include <span>

namespace kestrova {

inline constexpr double kGridRateHz = 64;  // the design's passes a second
inline constexpr double kGridStepMs = 1000.0 / kGridRateHz;
inline constexpr double kLowPassCutoffHz = 5;

struct Biquad {
  double b0, b1, b2, a1, a2;  // a0 = 1
};

using LowPassSections = std::array<Biquad, 2>;

// The two sections of a 4-pole Butterworth low-pass at `cutoff_hz` for samples at `rate_hz`.
LowPassSections ButterworthLowPass(double cutoff_hz, double rate_hz);

// The check's filter: 4 poles, 5 Hz at 64 samples a second.
const LowPassSections& CheckLowPass();

// Filters `values` in place with `sections`, starting at rest on values[0].
void FilterFromRest(const LowPassSections& sections, std::span<float> values);

}  // namespace kestrova
