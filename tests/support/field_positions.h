#pragma once
// Field positions written out in the order a test reads them.

#include <cstdint>

#include "recognition/readouts.h"

namespace kestrova {

// The positions in the calibration's order: speed, vertical, lateral, acceleration.
inline FieldPositions PositionsAt(std::int32_t speed, std::int32_t vertical, std::int32_t lateral,
                                  std::int32_t acceleration) {
  FieldPositions positions;
  positions[kSpeed] = speed;
  positions[kVertical] = vertical;
  positions[kLateral] = lateral;
  positions[kAcceleration] = acceleration;
  return positions;
}

}  // namespace kestrova
