#pragma once
// The four readouts of the statistics strip and where their fields lie on it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "channels/channels.h"

namespace kestrova {

inline constexpr float kInvalidReading = 9999.0f;  // InvalidReading

// The x position on the strip where each channel's value field starts. The calibration's list
// lines call them Shunt1..Shunt4: speed, vertical, lateral, acceleration.
struct FieldPositions : PerChannel<std::int32_t> {
  constexpr FieldPositions() : PerChannel<std::int32_t>{} {
    (*this)[kVertical] = 300;
    (*this)[kLateral] = 400;
    (*this)[kAcceleration] = 500;
    (*this)[kSpeed] = 0;
  }
};

// The fields in the order the calibration numbers them (Shunt1..Shunt4) and kestrova-cli decode
// takes and prints their positions: speed first, then the G fields from left to right.
inline constexpr std::array<Channel, kChannelCount> kFieldOrder = {kSpeed, kVertical, kLateral,
                                                                   kAcceleration};

// The positions in kFieldOrder.
constexpr std::array<std::int32_t, kChannelCount> InFieldOrder(const FieldPositions& positions) {
  std::array<std::int32_t, kChannelCount> ordered{};
  for (std::size_t i = 0; i < kFieldOrder.size(); ++i) ordered[i] = positions[kFieldOrder[i]];
  return ordered;
}

// The value read from each channel's field; kInvalidReading where a field did not read.
struct Readouts : PerChannel<float> {
  constexpr Readouts() : PerChannel<float>{} {}

  bool AllValid() const {
    return std::ranges::none_of(*this, [](float value) { return value == kInvalidReading; });
  }
};

}  // namespace kestrova
