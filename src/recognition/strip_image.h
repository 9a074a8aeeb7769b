#pragma once
// An owned 640 x 10 strip in memory, top row first: what a snapshot file loads into and what
// tests paint on.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/capture_strip.h"
#include "recognition/strip_painter.h"

namespace kestrova {

struct StripImage {
  static constexpr int kRowBytes = kStripWidth * 3;

  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(std::size_t{kRowBytes} * kStripHeight, 0);

  CaptureStrip View() const { return CaptureStrip{pixels.data(), kRowBytes}; }
  PixelSurface Surface() {
    return PixelSurface{pixels.data(), kRowBytes, kStripWidth, kStripHeight};
  }
};

}  // namespace kestrova
