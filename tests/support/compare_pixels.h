#pragma once
// Pixel-exact comparison of two pictures for tests: on a difference it says how many pixels
// differ and where the first one is, and writes both pictures (PPM files) beside each other so
// that they can be looked at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// A picture as 0x00BBGGRR values, row-major from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // A copy of 24-bit blue-green-red rows starting at `top_row`, `stride` bytes apart (the stride
  // may be negative, as in a bottom-up DIB).
  static Picture FromBgrRows(const std::uint8_t* top_row, std::ptrdiff_t stride, int width,
                             int height);
};

// The columns compared: [first_x, end_x). The whole width when end_x is 0.
struct Columns {
  int first_x = 0;
  int end_x = 0;
};

// Success when both pictures have the same size and the same pixels in `columns`. Otherwise
// writes <name>_expected.ppm and <name>_actual.ppm to the folder named by KESTROVA_TEST_OUTPUT,
// or the system's temporary folder, and tells where.
::testing::AssertionResult ComparePixels(const std::string& name, const Picture& expected,
                                         const Picture& actual, Columns columns = {});

}  // namespace kestrova
