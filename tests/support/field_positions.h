#pragma once
// Field positions written out in the order a test reads them.

#include <cstddef>
#include <cstdint>

#include "recognition/readouts.h"

namespace kestrova {

// The positions in the calibration's order: speed, vertical, lateral, acceleration.
inline FieldPositions PositionsAt(std::int32_t speed, std::int32_t vertical, std::int32_t lateral,
                                  std::int32_t acceleration) {
  const std::int32_t in_field_order[] = {speed, vertical, lateral, acceleration};
  FieldPositions positions;
  for (std::size_t i = 0; i < kFieldOrder.size(); ++i)
    positions[kFieldOrder[i]] = in_field_order[i];
  return positions;
}

}  // namespace kestrova
