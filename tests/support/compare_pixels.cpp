/*
 * ComparePixels checks the sizes first, then walks the chosen columns row by row, counting the
 * differences and remembering the first one. Only when something differs does it pick a folder and
 * write the two files. FromBgrRows packs bitmap rows into the form that At reads and WritePpm
 * unpacks, with red in the low byte, so all three must agree on that order.
 */
#include "support/compare_pixels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestrova {
namespace {

std::filesystem::path OutputFolder() {
  // A variable that is set but empty counts as unset; an empty path would put the files in the
  // working directory.
  if (const char* folder = std::getenv("KESTROVA_TEST_OUTPUT"); folder != nullptr && *folder) {
    return folder;
  }
  return std::filesystem::temp_directory_path();
}

// Binary PPM: any image viewer shows it, and it needs no library.
bool WritePpm(const std::filesystem::path& path, const Picture& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
  for (std::uint32_t pixel : picture.pixels) {
    // PPM wants red, green, blue: 0x00C08040 goes out as the bytes 40 80 C0.
    const char rgb[3] = {static_cast<char>(pixel & 0xFF), static_cast<char>((pixel >> 8) & 0xFF),
                         static_cast<char>((pixel >> 16) & 0xFF)};
    out.write(rgb, 3);
  }
  // A failed open or write leaves the stream in its failed state, so one test here covers the
  // whole loop.
  return static_cast<bool>(out);
}

}  // namespace

Picture Picture::FromBgrRows(const std::uint8_t* top_row, std::ptrdiff_t stride, int width,
                             int height) {
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a stride of -12, row 2 starts 24 bytes before `top_row`.
    const std::uint8_t* row = top_row + y * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * 3;
      picture.pixels.push_back(std::uint32_t{p[2]} | (std::uint32_t{p[1]} << 8) |
                               (std::uint32_t{p[0]} << 16));
    }
  }
  return picture;
}

::testing::AssertionResult ComparePixels(const std::string& name, const Picture& expected,
                                         const Picture& actual, Columns columns) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure()
           << name << ": sizes differ, expected " << expected.width << " x " << expected.height
           << ", got " << actual.width << " x " << actual.height;
  }
  // At does no range check, so the caller keeps both columns within the width.
  const int end_x = columns.end_x == 0 ? expected.width : columns.end_x;
  long differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = columns.first_x; x < end_x; ++x) {
      if (expected.At(x, y) == actual.At(x, y)) continue;
      // The scan is row by row, so this is the leftmost difference in the topmost differing row.
      if (differing++ == 0) first_x = x, first_y = y;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path folder = OutputFolder();
  const std::filesystem::path expected_file = folder / (name + "_expected.ppm");
  const std::filesystem::path actual_file = folder / (name + "_actual.ppm");
  const bool written = WritePpm(expected_file, expected) && WritePpm(actual_file, actual);
  auto failure = ::testing::AssertionFailure();
  failure << name << ": " << differing << " pixels differ, the first at (" << first_x << ", "
          << first_y << "): expected 0x" << std::hex << expected.At(first_x, first_y) << ", got 0x"
          << actual.At(first_x, first_y) << std::dec;
  if (written) {
    failure << "; both pictures are in " << expected_file.string() << " and "
            << actual_file.string();
  }
  return failure;
}

}  // namespace kestrova
