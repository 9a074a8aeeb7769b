#pragma once
// CaptureStrip: a view of the 640 x 10 capture in memory, the pixels the recording copies off the
// simulator's window and the decoder reads.

#include <cstddef>
#include <cstdint>

#include "pixels/pixel_rows.h"

namespace kestrova {

inline constexpr int kStripWidth = 640;
inline constexpr int kStripHeight = 10;
inline constexpr std::uint32_t kOutsideStrip = 0xFFFFFFFFu;

using CaptureStrip = PixelRows;

// StripPixel: the colour value 0x00BBGGRR at (x, y); 0xFFFFFFFF outside the strip or with no
// buffer.
inline std::uint32_t StripPixel(const CaptureStrip& strip, int x, int y) {
  if (x < 0 || x >= kStripWidth || y < 0 || y >= kStripHeight || strip.top_row == nullptr) {
    return kOutsideStrip;
  }
  const std::uint8_t* p = strip.top_row + y * strip.stride + std::ptrdiff_t{x} * 3;
  return std::uint32_t{p[2]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[0]} << 16);
}

}  // namespace kestrova
