#include "acceptance/low_pass.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace kestrova {

LowPassSections ButterworthLowPass(double cutoff_hz, double rate_hz) {
  constexpr int kPoles = 4;
  // Prewarped: the analogue cut-off that the bilinear transform maps onto cutoff_hz.
  const double k = std::tan(std::numbers::pi * cutoff_hz / rate_hz);
  LowPassSections sections{};
  for (std::size_t s = 0; s < sections.size(); ++s) {
    // The analogue pole pair at angle pi (2s + 1) / (2 poles) from the imaginary axis.
    const double damping =
        std::sin(std::numbers::pi * static_cast<double>(2 * s + 1) / (2.0 * kPoles));
    const double a0 = 1 + 2 * damping * k + k * k;
    const double b0 = k * k / a0;
    sections[s] = {b0, 2 * b0, b0, 2 * (k * k - 1) / a0, (1 - 2 * damping * k + k * k) / a0};
  }
  return sections;
}

const LowPassSections& CheckLowPass() {
  static const LowPassSections sections = ButterworthLowPass(kLowPassCutoffHz, kGridRateHz);
  return sections;
}

void FilterFromRest(const LowPassSections& sections, std::span<float> values) {
  if (values.empty()) return;
  // Transposed direct form II. Each section passes a constant unchanged (gain 1 at 0 Hz), so at
  // rest on x0 its input and output are both x0 and its state follows from them.
  const double x0 = values[0];
  std::array<std::array<double, 2>, 2> state{};
  for (std::size_t s = 0; s < sections.size(); ++s) {
    state[s] = {(1 - sections[s].b0) * x0, (sections[s].b2 - sections[s].a2) * x0};
  }
  for (float& v : values) {
    double x = v;
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const Biquad& q = sections[s];
      auto& [s1, s2] = state[s];
      const double y = q.b0 * x + s1;
      s1 = q.b1 * x - q.a1 * y + s2;
      s2 = q.b2 * x - q.a2 * y;
      x = y;
    }
    v = static_cast<float>(x);
  }
}

}  // namespace kestrova
