/*
 * Checks that a strip written as a BMP file reads back with the same pixels, that other valid
 * header layouts give the same strip, and that files which do not fit are refused with a telling
 * message. The variants and the spoilt files are built by patching bytes of an encoded strip at
 * fixed header offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recognition/decode.h"
#include "recognition/strip_bmp.h"
#include "recognition/strip_painter.h"

namespace kestrova {
namespace {

// The corner colours have three different bytes each, so mirrored rows or columns and swapped
// channels would all show.
StripImage PaintedStrip() {
  StripImage strip;
  PaintSpeedField(strip.Surface(), 171, 45, kHudSpeed, kHudBackground);
  PaintGField(strip.Surface(), 300, 2.3f, kHudGreen, kHudBackground);
  PutPixel(strip.Surface(), 0, 0, 0x00010203);    // marks the top-left corner
  PutPixel(strip.Surface(), 639, 9, 0x00040506);  // and the bottom-right one
  return strip;
}

// Overwrites four existing bytes, lowest first as BMP stores them: 641 becomes 81 02 00 00 in hex.
// The caller must make sure that at + 4 is within the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(StripBmp, ReadsBackWhatItWrites) {
  const StripImage strip = PaintedStrip();
  const std::vector<std::uint8_t> file = EncodeStripBmp(strip.View());
  ASSERT_EQ(file.size(), 54u + 19200u);
  const StripBmpResult read = ParseStripBmp(file);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.image.pixels, strip.pixels);
  EXPECT_EQ(StripPixel(read.image.View(), 0, 0), 0x00010203u);
  EXPECT_EQ(DecodeGField(read.image.View(), 300), 2.3f);
}

TEST(StripBmp, ReadsTopDownRowsAndOtherHeaderLayouts) {
  const StripImage strip = PaintedStrip();
  const std::vector<std::uint8_t> bottom_up = EncodeStripBmp(strip.View());
  const std::vector<std::uint8_t> pixels(bottom_up.begin() + 54, bottom_up.end());

  // Top-down: a negative height and the rows in reading order.
  std::vector<std::uint8_t> top_down(bottom_up.begin(), bottom_up.begin() + 54);
  PutU32(top_down, 22, static_cast<std::uint32_t>(-10));
  top_down.insert(top_down.end(), strip.pixels.begin(), strip.pixels.end());

  // A 124-byte header, a gap before the pixels and trailing bytes after them.
  std::vector<std::uint8_t> v5(bottom_up.begin(), bottom_up.begin() + 54);
  PutU32(v5, 14, 124);
  v5.resize(14 + 124 + 10, 0);
  // Has to come after the resize and before the pixels are added, while size() is the pixel
  // offset, 14 + 124 + 10 = 148. A reader that assumed 54 would take header bytes for pixels.
  PutU32(v5, 10, static_cast<std::uint32_t>(v5.size()));
  v5.insert(v5.end(), pixels.begin(), pixels.end());
  v5.resize(v5.size() + 7, 0xEE);

  // The old 12-byte header with 16-bit sizes.
  std::vector<std::uint8_t> core = {'B', 'M', 0, 0, 0, 0,    0, 0,  0, 0, 26, 0,  0,
                                    0,   12,  0, 0, 0, 0x80, 2, 10, 0, 1, 0,  24, 0};
  core.insert(core.end(), pixels.begin(), pixels.end());

  for (const auto* file : {&top_down, &v5, &core}) {
    const StripBmpResult read = ParseStripBmp(*file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.image.pixels, strip.pixels);
  }
}

// Each case spoils one thing in a fresh copy, so the message shows which check refused it. Two
// values guard the arithmetic: height 0x80000000 has no positive counterpart in 32 bits, and
// offset 0xFFFFFFF0 plus 19200 would wrap to 19184, which seems to fit a file of 19254 bytes.
TEST(StripBmp, RejectsWhatIsNoStripSnapshot) {
  const std::vector<std::uint8_t> good = EncodeStripBmp(PaintedStrip().View());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* message_part;
  };
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "too short"},
      {"header only", [](auto& b) { b.resize(17); }, "too short"},
      {"no signature", [](auto& b) { b[0] = 'P'; }, "BM"},
      {"info header cut", [](auto& b) { b.resize(30); }, "cut short"},
      {"unknown header size", [](auto& b) { PutU32(b, 14, 20); }, "header size"},
      {"wider", [](auto& b) { PutU32(b, 18, 641); }, "641 x 10"},
      {"a whole screen", [](auto& b) { PutU32(b, 22, 480); }, "640 x 480"},
      {"most negative height", [](auto& b) { PutU32(b, 22, 0x80000000u); }, "640 x"},
      {"8 bits per pixel", [](auto& b) { b[28] = 8; }, "8 bits"},
      {"32 bits per pixel", [](auto& b) { b[28] = 32; }, "32 bits"},
      {"two planes", [](auto& b) { b[26] = 2; }, "planes"},
      {"compressed", [](auto& b) { PutU32(b, 30, 1); }, "compress"},
      {"pixels cut short", [](auto& b) { b.pop_back(); }, "does not fit"},
      {"offset past the end", [](auto& b) { PutU32(b, 10, 0xFFFFFFF0u); }, "does not fit"},
      {"offset into the header", [](auto& b) { PutU32(b, 10, 20); }, "does not fit"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.spoil(bytes);
    // An exact-size copy, so that the sanitizer build sees any read past the end.
    const StripBmpResult read = ParseStripBmp(std::vector<std::uint8_t>(bytes));
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_NE(read.error.find(c.message_part), std::string::npos) << c.name << ": " << read.error;
  }
}

}  // namespace
}  // namespace kestrova
