#pragma once
// Reads a 640 x 10, 24-bit BMP file of the capture strip (as the program's snapshots are saved),
// from a byte buffer. Rows may be stored bottom-up or top-down and are padded to four bytes.
// Any input is safe: sizes and offsets are checked before any byte is read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pixels/capture_strip.h"
#include "recognition/strip_image.h"

namespace kestrova {

struct StripBmpResult {
  bool ok = false;
  std::string error;  // why the bytes are not a strip BMP, when !ok
  StripImage image;
};

StripBmpResult ParseStripBmp(std::span<const std::uint8_t> bytes);

// Writes a strip as a bottom-up 24-bit BMP (the layout Windows saves), for tests and seeds.
std::vector<std::uint8_t> EncodeStripBmp(const CaptureStrip& strip);

}  // namespace kestrova
