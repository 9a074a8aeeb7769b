#pragma once
// The four readouts of the statistics strip and where their fields lie on it.

#include <cstdint>

namespace kestrova {

inline constexpr float kInvalidReading = 9999.0f;  // InvalidReading

// Shunt1..Shunt4: x positions of the speed, vertical, lateral and acceleration fields.
struct FieldPositions {
  std::int32_t speed_x = 0;
  std::int32_t vertical_x = 300;
  std::int32_t lateral_x = 400;
  std::int32_t acceleration_x = 500;
};

// Readouts, in the order of the value fields of a sample.
struct Readouts {
  float vertical = 0;
  float lateral = 0;
  float acceleration = 0;
  float speed = 0;

  bool AllValid() const {
    return vertical != kInvalidReading && lateral != kInvalidReading &&
           acceleration != kInvalidReading && speed != kInvalidReading;
  }
};

}  // namespace kestrova
