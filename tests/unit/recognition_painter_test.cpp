#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recognition/decode.h"
#include "recognition/strip_image.h"
#include "recognition/strip_painter.h"
#include "support/field_positions.h"

namespace kestrova {
namespace {

// A 24-bit buffer of any size and row padding, with a sentinel colour around the painting.
struct Buffer {
  // The fill reaches only the visible pixels, so the padding keeps 0xA5 and shows stray writes.
  // With width 50 and padding 2 the stride is 152, and bytes 150 and 151 of each row are padding.
  Buffer(int buffer_width, int buffer_height, int padding, std::uint32_t fill)
      : width(buffer_width), height(buffer_height) {
    stride = width * 3 + padding;
    bytes.assign(static_cast<std::size_t>(stride * height), 0xA5);
    FillRect(Surface(), {0, 0, width, height}, fill);
  }
  PixelSurface Surface() { return {bytes.data(), stride, width, height}; }
  // A CaptureStrip carries no width or height, so callers of At must stay inside the buffer
  // themselves. Surface and View point into bytes and hold only while it is not resized.
  CaptureStrip View() const { return {bytes.data(), stride}; }
  std::uint32_t At(int x, int y) const { return StripPixel(View(), x, y); }

  int width, height, stride;
  std::vector<std::uint8_t> bytes;
};

// Must differ from every colour the painter is given, or an overwritten pixel could pass for an
// untouched one.
constexpr std::uint32_t kSentinel = 0x00123456;

TEST(StripPainter, DigitsAreWholeShapesInsideTheirCell) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    SCOPED_TRACE(std::string(1, digit));
    StripImage strip;
    PaintDigit(strip.Surface(), 100, digit, 0x00FFFFFF);  // lit for every channel
    // Lit pixels lie in columns 1..6 and rows 3..9 of the cell and reach its top and bottom row.
    int lit = 0, top = 10, bottom = -1, left = 10, right = -1;
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = 90; x < 120; ++x) {
        if (!GreenLit(strip.View(), x, y)) continue;
        ++lit;
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x - 100), right = std::max(right, x - 100);
      }
    }
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 9);
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 6);
    EXPECT_GE(right - left, 2);  // a shape several pixels wide, not a line of sample points
    EXPECT_GE(lit, 10);
    // One connected stroke (8-neighbourhood), as a person draws a digit.
    std::vector<std::pair<int, int>> stack{{0, 0}};
    // The start stays {0, 0} until a lit pixel is found; the inner break leaves only the row, and
    // this condition then ends the search. If nothing is lit, the fill below rejects {0, 0} and
    // reaches no pixel.
    for (int y = 3; y < 10 && stack.front().first == 0; ++y) {
      for (int x = 101; x <= 106; ++x) {
        if (GreenLit(strip.View(), x, y)) {
          stack.front() = {x, y};
          break;
        }
      }
    }
    std::vector<bool> seen(64, false);
    int reached = 0;
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      const int key = (y - 3) * 8 + (x - 100);
      // The range tests must come before seen[key], since key is out of range for pixels outside
      // the cell; inside, it is at most 6 * 8 + 7 = 55. Marking pixels as seen also ends the fill,
      // because every pixel pushes itself again among its neighbours.
      if (x < 100 || x > 107 || y < 3 || y > 9 || seen[key] || !GreenLit(strip.View(), x, y)) {
        continue;
      }
      seen[key] = true;
      ++reached;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) stack.push_back({x + dx, y + dy});
      }
    }
    EXPECT_EQ(reached, lit);
    EXPECT_EQ(GlyphChar(GreenGlyph(strip.View(), 100)), digit);
    EXPECT_EQ(GlyphChar(SpeedGlyph(strip.View(), 100)), GlyphChar(GreenGlyph(strip.View(), 100)));
  }
}

// A field has one digit before the point, so 9.96, which would round to 10.0, is held at 9.9. NaN
// is painted as zero. The signbit check is needed because EXPECT_EQ takes -0.0f and 0.0f as equal
// and would miss a minus before a zero.
TEST(StripPainter, RoundsAndClampsGValues) {
  struct Case {
    float painted;
    float read;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {1.26f, 1.3f},
      {-1.24f, -1.2f},
      {0.04f, 0.0f},
      {-0.04f, 0.0f},
      {9.96f, 9.9f},
      {25.0f, 9.9f},
      {-25.0f, -9.9f},
      {1e30f, 9.9f},
      {inf, 9.9f},
      {-inf, -9.9f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    StripImage strip;
    PaintGField(strip.Surface(), 200, c.painted, kHudGreen, kHudBackground);
    const float read = DecodeGField(strip.View(), 200);
    EXPECT_EQ(read, c.read) << c.painted;
    EXPECT_FALSE(std::signbit(read) && c.read == 0.0f) << "zero painted with a minus";
  }
}

TEST(StripPainter, ClampsSpeedsAndBlanksLeadingZeros) {
  struct Case {
    int painted;
    const char* text;
  };
  const Case cases[] = {{0, "  0"},   {5, "  5"},  {60, " 60"},  {105, "105"},
                        {999, "999"}, {-5, "  0"}, {1500, "999"}};
  for (const Case& c : cases) {
    StripImage strip;
    PaintSpeedField(strip.Surface(), 50, c.painted, kHudSpeed, kHudBackground);
    EXPECT_EQ(std::string(DecodeSpeedField(strip.View(), 50).text, 3), c.text) << c.painted;
  }
}

// The second painting has fewer strokes than the first, so leftovers would show: unless the field
// is cleared, the two leading cells of the 7 would still hold an 8.
TEST(StripPainter, RepaintsAFieldInPlace) {
  StripImage strip;
  PaintGField(strip.Surface(), 300, 8.8f, kHudGreen, kHudBackground);
  PaintGField(strip.Surface(), 300, -1.1f, kHudRed, kHudBackground);
  EXPECT_EQ(DecodeGField(strip.View(), 300), -1.1f);
  PaintSpeedField(strip.Surface(), 100, 888, kHudSpeed, kHudBackground);
  PaintSpeedField(strip.Surface(), 100, 7, kHudSpeed, kHudBackground);
  EXPECT_EQ(DecodeSpeedField(strip.View(), 100).value, 7.0f);
}

// The rectangle must fit exactly: every pixel inside loses the sentinel, none outside does, and
// the last column holds part of a stroke, so a rectangle that is too wide fails as well.
TEST(StripPainter, PaintsOnlyInsideTheFieldRectangle) {
  struct Case {
    const char* name;
    PixelRect rect;
    void (*paint)(const PixelSurface&);
  };
  const Case cases[] = {
      {"G", GFieldRect(40),
       [](const PixelSurface& s) { PaintGField(s, 40, -8.8f, kHudGreen, kHudBackground); }},
      {"G positive", GFieldRect(40),
       [](const PixelSurface& s) { PaintGField(s, 40, 8.8f, kHudGreen, kHudBackground); }},
      {"speed", SpeedFieldRect(40),
       [](const PixelSurface& s) { PaintSpeedField(s, 40, 888, kHudSpeed, kHudBackground); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer(200, 10, 0, kSentinel);
    c.paint(buffer.Surface());
    bool last_column_used = false;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= c.rect.x && x < c.rect.x + c.rect.width && y >= c.rect.y &&
                            y < c.rect.y + c.rect.height;
        if (inside) {
          EXPECT_NE(buffer.At(x, y), kSentinel) << x << "," << y;  // cleared or painted
          if (x == c.rect.x + c.rect.width - 1 && buffer.At(x, y) != kHudBackground) {
            last_column_used = true;
          }
        } else {
          EXPECT_EQ(buffer.At(x, y), kSentinel) << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(last_column_used) << "the rectangle is no wider than the field";
  }
}

TEST(StripPainter, ClipsToTheSurface) {
  // Fields hanging off every side of a small padded surface write nothing outside it (the
  // sanitizer build checks the buffer; the padding bytes are checked here).
  Buffer buffer(50, 8, 2, kHudBackground);
  PaintGField(buffer.Surface(), 30, 5.5f, kHudGreen, kHudBackground);
  PaintGField(buffer.Surface(), -20, 5.5f, kHudGreen, kHudBackground);
  PaintSpeedField(buffer.Surface(), 40, 555, kHudSpeed, kHudBackground);
  // Half the minimum is far to the left, yet cell offsets can still be added to it without
  // overflow.
  PaintSpeedField(buffer.Surface(), std::numeric_limits<int>::min() / 2, 555, kHudSpeed,
                  kHudBackground);
  // Unclipped, these three would hit the row's padding at byte 150, the first byte past the 8 *
  // 152 = 1216 in the buffer, and the bytes before it.
  PutPixel(buffer.Surface(), 50, 0, kHudGreen);
  PutPixel(buffer.Surface(), 0, 8, kHudGreen);
  PutPixel(buffer.Surface(), -1, 0, kHudGreen);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(buffer.bytes[static_cast<std::size_t>(y * buffer.stride + 150)], 0xA5);
    EXPECT_EQ(buffer.bytes[static_cast<std::size_t>(y * buffer.stride + 151)], 0xA5);
  }
  PaintGField(PixelSurface{}, 0, 1.0f, kHudGreen, kHudBackground);  // no buffer: nothing
}

TEST(StripPainter, HudOnAWholeScreenDecodesFromItsTopRows) {
  Buffer screen(640, 480, 0, kHudBackground);
  PaintSpeedField(screen.Surface(), 171, 64, kHudSpeed, kHudBackground);
  PaintGField(screen.Surface(), 300, 3.7f, kHudGreen, kHudBackground);
  PaintGField(screen.Surface(), 400, -2.4f, kHudRed, kHudBackground);
  Readouts readouts;
  EXPECT_EQ(DecodeReadouts(screen.View(), PositionsAt(171, 300, 400, 500), readouts), " 64  > 64<");
  EXPECT_EQ(readouts[kVertical], 3.7f);
  EXPECT_EQ(readouts[kLateral], -2.4f);
  EXPECT_EQ(readouts[kAcceleration], kInvalidReading);
  // Nothing below the strip is touched.
  for (std::size_t i = 10 * screen.stride; i < screen.bytes.size(); ++i) {
    ASSERT_EQ(screen.bytes[i], 0) << "byte " << i;
  }
}

}  // namespace
}  // namespace kestrova
