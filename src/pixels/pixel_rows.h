#pragma once
// PixelRows: a view of 24-bit pixels in memory, read from the top row down at any stride. Pixels
// are 3 bytes, blue-green-red, as a 24-bit DIB section holds them. Both the core and the Win32
// layer speak it: the Win32 layer hands out its bitmaps' pixels as PixelRows, the core reads them.

#include <cstddef>
#include <cstdint>

namespace kestrova {

struct PixelRows {
  const std::uint8_t* top_row = nullptr;  // first byte of row 0 (the top row)
  std::ptrdiff_t stride = 0;              // bytes from one row to the next row down; may be < 0
};

}  // namespace kestrova
