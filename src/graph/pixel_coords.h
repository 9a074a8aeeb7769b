#pragma once
// Turning computed values into pixel coordinates. Recordings loaded from files can hold NaN,
// infinities or huge values; converting those to an integer would be undefined, so values are
// clamped to a range far outside the picture first and then truncated toward zero. The picture
// just clips.

#include <cmath>
#include <cstdint>

namespace kestrova {

// Coordinates handed to a canvas stay within +-kPixelCoordLimit: far outside the 640 x 480 image,
// inside what GDI accepts for device coordinates (27 bits), and small enough that line
// rasterization works in 64-bit integers.
inline constexpr std::int32_t kPixelCoordLimit = 1 << 27;

// Truncation toward zero into -kPixelCoordLimit .. kPixelCoordLimit. NaN gives -kPixelCoordLimit,
// the side the processor's own truncation sends it to (its "integer indefinite" is the lowest
// integer).
inline std::int32_t TruncToPixel(double value) {
  if (std::isnan(value) || value <= -kPixelCoordLimit) return -kPixelCoordLimit;
  if (value >= kPixelCoordLimit) return kPixelCoordLimit;
  return static_cast<std::int32_t>(value);
}

inline std::int32_t ClampPixel(std::int64_t value) {
  if (value < -kPixelCoordLimit) return -kPixelCoordLimit;
  if (value > kPixelCoordLimit) return kPixelCoordLimit;
  return static_cast<std::int32_t>(value);
}

// Truncation toward zero of a time or a count of seconds, saturating at the 64-bit limits
// (NaN gives 0).
inline std::int64_t TruncToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -9.2e18) return INT64_MIN;
  if (value >= 9.2e18) return INT64_MAX;
  return static_cast<std::int64_t>(value);
}

}  // namespace kestrova
