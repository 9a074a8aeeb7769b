#pragma once
// CaptureStrip: a view of the 640 x 10 capture in memory, in any row order and stride.
// Pixels are 3 bytes, blue-green-red (as a 24-bit DIB section holds them).

#include <cstddef>
#include <cstdint>

namespace kestrova {

inline constexpr int kStripWidth = 640;
inline constexpr int kStripHeight = 10;
inline constexpr std::uint32_t kOutsideStrip = 0xFFFFFFFFu;

struct CaptureStrip {
  const std::uint8_t* top_row = nullptr;  // first byte of row 0 (the top row)
  std::ptrdiff_t stride = 0;              // bytes from one row to the next row down; may be < 0
};

// StripPixel: the colour value 0x00BBGGRR at (x, y); 0xFFFFFFFF outside the strip or with no
// buffer.
inline std::uint32_t StripPixel(const CaptureStrip& strip, int x, int y) {
  if (x < 0 || x >= kStripWidth || y < 0 || y >= kStripHeight || strip.top_row == nullptr) {
    return kOutsideStrip;
  }
  const std::uint8_t* p = strip.top_row + y * strip.stride + x * 3;
  return std::uint32_t{p[2]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[0]} << 16);
}

}  // namespace kestrova
