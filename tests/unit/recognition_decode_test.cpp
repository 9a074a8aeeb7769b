#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "recognition/decode.h"
#include "recognition/strip_image.h"
#include "recognition/strip_painter.h"
#include "support/field_positions.h"

namespace kestrova {
namespace {

constexpr int kField = 300;       // where the tests paint a G field
constexpr int kSpeedField = 100;  // and a speed field

StripImage FilledStrip(std::uint32_t colour) {
  StripImage strip;
  FillRect(strip.Surface(), {0, 0, kStripWidth, kStripHeight}, colour);
  return strip;
}

TEST(DecodeReadouts, AllBlackStripReadsNothing) {
  const StripImage strip;
  Readouts readouts;
  const std::string trace = DecodeReadouts(strip.View(), FieldPositions{}, readouts);
  EXPECT_EQ(readouts[kVertical], kInvalidReading);
  EXPECT_EQ(readouts[kLateral], kInvalidReading);
  EXPECT_EQ(readouts[kAcceleration], kInvalidReading);
  EXPECT_EQ(readouts[kSpeed], kInvalidReading);
  EXPECT_EQ(trace, "9999  >   <");
}

TEST(DecodeReadouts, AllWhiteStripReadsNoDigit) {
  const StripImage strip = FilledStrip(0x00FFFFFF);
  Readouts readouts;
  const std::string trace = DecodeReadouts(strip.View(), FieldPositions{}, readouts);
  EXPECT_FALSE(readouts[kVertical] != kInvalidReading || readouts[kLateral] != kInvalidReading ||
               readouts[kAcceleration] != kInvalidReading || readouts[kSpeed] != kInvalidReading);
  EXPECT_EQ(trace, "9999  >xxx<");
}

TEST(DecodeReadouts, ReadsFourPaintedFieldsAndTracesTheSpeed) {
  StripImage strip;
  const FieldPositions at = PositionsAt(171, 300, 400, 500);
  PaintSpeedField(strip.Surface(), at[kSpeed], 45, kHudSpeed, kHudBackground);
  PaintGField(strip.Surface(), at[kVertical], 2.3f, kHudGreen, kHudBackground);
  PaintGField(strip.Surface(), at[kLateral], -0.7f, kHudRed, kHudBackground);
  PaintGField(strip.Surface(), at[kAcceleration], 0.0f, kHudGreen, kHudBackground);
  Readouts readouts;
  EXPECT_EQ(DecodeReadouts(strip.View(), at, readouts), " 45  > 45<");
  EXPECT_EQ(readouts[kVertical], 2.3f);
  EXPECT_EQ(readouts[kLateral], -0.7f);
  EXPECT_EQ(readouts[kAcceleration], 0.0f);
  EXPECT_EQ(readouts[kSpeed], 45.0f);
  EXPECT_TRUE(readouts.AllValid());
}

TEST(DecodeReadouts, OneUnreadableFieldLeavesTheOthers) {
  StripImage strip;
  const FieldPositions at = PositionsAt(171, 300, 400, 500);
  PaintSpeedField(strip.Surface(), at[kSpeed], 7, kHudSpeed, kHudBackground);
  PaintGField(strip.Surface(), at[kVertical], 1.5f, kHudGreen, kHudBackground);
  PaintGField(strip.Surface(), at[kAcceleration], -3.1f, kHudGreen,
              kHudBackground);  // no lateral field
  Readouts readouts;
  EXPECT_EQ(DecodeReadouts(strip.View(), at, readouts), "  7  >  7<");
  EXPECT_EQ(readouts[kVertical], 1.5f);
  EXPECT_EQ(readouts[kLateral], kInvalidReading);
  EXPECT_EQ(readouts[kAcceleration], -3.1f);
  EXPECT_EQ(readouts[kSpeed], 7.0f);
}

TEST(DecodeReadouts, ReadsTheSameFromABottomUpBuffer) {
  StripImage painted;
  PaintGField(painted.Surface(), kField, -4.6f, kHudGreen, kHudBackground);
  PaintSpeedField(painted.Surface(), kSpeedField, 389, kHudSpeed, kHudBackground);
  // The same pixels held bottom row first, as a bottom-up DIB section holds them.
  std::vector<std::uint8_t> flipped(painted.pixels.size());
  for (int y = 0; y < kStripHeight; ++y) {
    std::copy_n(painted.pixels.begin() + y * StripImage::kRowBytes, StripImage::kRowBytes,
                flipped.begin() + (kStripHeight - 1 - y) * StripImage::kRowBytes);
  }
  const CaptureStrip bottom_up{flipped.data() + (kStripHeight - 1) * StripImage::kRowBytes,
                               -StripImage::kRowBytes};
  EXPECT_EQ(DecodeGField(bottom_up, kField), -4.6f);
  EXPECT_EQ(DecodeSpeedField(bottom_up, kSpeedField).value, 389.0f);
}

TEST(DecodeGField, ReadsEveryDigitInBothColoursAndSigns) {
  // Each digit from 0 to 9 occurs in the first cell and in the second; keep that when changing the
  // list.
  const float values[] = {0.0f, 1.2f, 3.4f, 5.6f, 7.8f, 9.0f, 9.9f, 0.1f, 2.5f, 4.3f, 6.7f, 8.9f};
  for (std::uint32_t colour : {kHudGreen, kHudRed}) {
    for (float magnitude : values) {
      // Zero is also tried as -0.0f. The painter draws it without a minus, and the check still
      // passes because -0.0f equals 0.0f.
      for (float value : {magnitude, -magnitude}) {
        StripImage strip;
        PaintGField(strip.Surface(), kField, value, colour, kHudBackground);
        EXPECT_EQ(DecodeGField(strip.View(), kField), value)
            << "value " << value << " colour " << std::hex << colour;
      }
    }
  }
}

// Choosing a mode takes 128 or more in a channel, while a pixel counts as lit from 96. A field
// painted with 112 in both red and green therefore has readable strokes but no mode, and is
// invalid.
TEST(DecodeGField, ColourProbeChoosesTheChannel) {
  struct Case {
    std::uint32_t colour;
    float expected;
  };
  const Case cases[] = {
      {0x000028C8, 1.5f},             // red 200, green 40: red mode
      {0x00FF2870, kInvalidReading},  // red 112, green 40 (blue does not count): no mode
      {0x00007070, kInvalidReading},  // both below 128, though lit for either channel
      {0x00008000, 1.5f},             // green 128: green mode
      {0x00008080, 1.5f},             // both top bits: green wins
      {0x000000FF, 1.5f},             // pure red
  };
  for (const Case& c : cases) {
    StripImage strip;
    PaintGField(strip.Surface(), kField, 1.5f, c.colour, kHudBackground);
    EXPECT_EQ(DecodeGField(strip.View(), kField), c.expected) << std::hex << c.colour;
  }
}

TEST(DecodeGField, GreenModeIgnoresRedAndRedModeIgnoresGreen) {
  // A red field painted beside a green probe reads through the green channel only.
  StripImage strip;
  PaintGField(strip.Surface(), kField, 1.5f, 0x000000FF, kHudBackground);
  // This one pixel selects green mode. The pure red strokes are dark in green, so the point is not
  // seen and the second cell lacks its marker.
  PutPixel(strip.Surface(), kField + 13, 3, 0x0000FF00);  // probe pixel now green
  EXPECT_EQ(DecodeGField(strip.View(), kField), kInvalidReading);
}

TEST(DecodeGField, SignPixelAndDecimalPoint) {
  StripImage strip;
  PaintGField(strip.Surface(), kField, 1.5f, kHudGreen, kHudBackground);
  EXPECT_EQ(DecodeGField(strip.View(), kField), 1.5f);
  PutPixel(strip.Surface(), kField, 4, kHudBackground);  // sign pixel dark: negative
  EXPECT_EQ(DecodeGField(strip.View(), kField), -1.5f);
  PutPixel(strip.Surface(), kField + 23, 9, kHudBackground);  // the point pixel dark
  EXPECT_EQ(DecodeGField(strip.View(), kField), kInvalidReading);
}

// A digit needs its cell's (0, 3) dark and (5, 3) lit, and the first three cases each break one of
// these. The last keeps both markers but adds sample point (1, 5) to a "1", turning code 0 into 1,
// which maps to no digit.
TEST(DecodeGField, ACellWithoutItsMarkersHoldsNoDigit) {
  struct Case {
    int x;
    int y;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {kField + 8, 3, kHudGreen},            // first cell's (0, 3) lit
      {kField + 32, 3, kHudGreen},           // second cell's (0, 3) lit
      {kField + 32 + 5, 3, kHudBackground},  // second cell's (5, 3) dark
      {kField + 8 + 1, 5, kHudGreen},        // a "1" with a sample point more: no digit
  };
  for (const Case& c : cases) {
    StripImage strip;
    PaintGField(strip.Surface(), kField, 1.5f, kHudGreen, kHudBackground);
    PutPixel(strip.Surface(), c.x, c.y, c.colour);
    EXPECT_EQ(DecodeGField(strip.View(), kField), kInvalidReading) << c.x << "," << c.y;
  }
}

TEST(DecodeGField, CellsPastTheRightEdgeReadAsLit) {
  // At 607 the second cell's (0, 3) is column 639, on the strip; everything right of it reads
  // lit, so that cell reads 8 whatever is painted. One column further its (0, 3) is off the strip.
  StripImage strip;
  // The first cell starts at column 615 and reads 2 as painted. The second cell's sample points
  // begin at column 640, so all six count as lit: 1 + 2 + 4 + 8 + 16 + 32 = 63, the code of an 8.
  PaintGField(strip.Surface(), 607, 2.1f, kHudGreen, kHudBackground);
  EXPECT_EQ(DecodeGField(strip.View(), 607), 2.8f);
  StripImage shifted;
  PaintGField(shifted.Surface(), 608, 2.1f, kHudGreen, kHudBackground);
  EXPECT_EQ(DecodeGField(shifted.View(), 608), kInvalidReading);
}

// Without a point the text is a lone x, although the first cell still has its code 51 (1 + 2 + 16
// + 32, a "4"). An unreadable cell puts an x in its own place only, and without a mode the text is
// empty. Converting the text must give the same result as DecodeGField.
TEST(ReadGField, ShowsWhatTheTextWasMadeOf) {
  struct Case {
    const char* name;
    void (*spoil)(const PixelSurface&);
    GColourMode mode;
    const char* text;
    bool point_lit;
    int first_code;
  };
  const Case cases[] = {
      {"readable", [](const PixelSurface&) {}, GColourMode::kRed, "-4.7", true, 51},
      {"no point", [](const PixelSurface& s) { PutPixel(s, kField + 23, 9, 0); }, GColourMode::kRed,
       "x", false, 51},
      {"first cell (0,3) lit", [](const PixelSurface& s) { PutPixel(s, kField + 8, 3, kHudRed); },
       GColourMode::kRed, "-x.7", true, kNoDigitCode},
      {"dark probe", [](const PixelSurface& s) { PutPixel(s, kField + 13, 3, 0x00707070); },
       GColourMode::kNone, "", false, kNoDigitCode},
  };
  for (const Case& c : cases) {
    StripImage strip;
    PaintGField(strip.Surface(), kField, -4.7f, kHudRed, kHudBackground);
    c.spoil(strip.Surface());
    const GFieldParts parts = ReadGField(strip.View(), kField);
    EXPECT_EQ(parts.mode, c.mode) << c.name;
    EXPECT_EQ(parts.Text(), c.text) << c.name;
    EXPECT_EQ(parts.point_lit, c.point_lit) << c.name;
    EXPECT_EQ(parts.first_code, c.first_code) << c.name;
    EXPECT_EQ(DecodeGField(strip.View(), kField),
              TextToNumber(parts.Text()).value_or(kInvalidReading))
        << c.name;
  }
  // The whole field lies left of the strip, where pixels count as lit: no minus, a point, and two
  // cells spoilt by their (0, 3). The temporary strip is gone after this statement, so Text() must
  // not need its pixels.
  const GFieldParts far = ReadGField(StripImage{}.View(), -100000);
  EXPECT_EQ(far.probe, kOutsideStrip);
  EXPECT_EQ(far.Text(), "x.x");
}

TEST(DecodeSpeedField, ReadsOnlyRightAlignedDigits) {
  struct Case {
    const char* painted;
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"  7", "  7", 7.0f},
      {" 42", " 42", 42.0f},
      {"120", "120", 120.0f},
      {"999", "999", 999.0f},
      {"  0", "  0", 0.0f},
      {"1 2", "1 2", kInvalidReading},
      {"12 ", "12 ", kInvalidReading},
      {"   ", "   ", kInvalidReading},
      {" 1 ", " 1 ", kInvalidReading},
  };
  for (const Case& c : cases) {
    StripImage strip;
    PaintSpeedText(strip.Surface(), kSpeedField, c.painted, kHudSpeed, kHudBackground);
    const SpeedField field = DecodeSpeedField(strip.View(), kSpeedField);
    EXPECT_EQ(std::string(field.text, 3), c.text) << c.painted;
    EXPECT_EQ(field.value, c.value) << c.painted;
  }
}

TEST(DecodeSpeedField, AnUnreadableCellSpoilsTheSpeed) {
  StripImage strip;
  PaintSpeedText(strip.Surface(), kSpeedField, " 12", kHudSpeed, kHudBackground);
  PutPixel(strip.Surface(), kSpeedField, 3, kHudSpeed);  // first cell's (0, 3): no digit
  const SpeedField field = DecodeSpeedField(strip.View(), kSpeedField);
  EXPECT_EQ(std::string(field.text, 3), "x12");
  EXPECT_EQ(field.value, kInvalidReading);
  Readouts readouts;
  EXPECT_EQ(DecodeReadouts(strip.View(), PositionsAt(kSpeedField, 300, 400, 500), readouts),
            "9999  >x12<");
}

TEST(SpeedGlyph, BlankOnlyWhenNothingIsLit) {
  struct Case {
    bool marker_lit;  // the cell's (5, 3)
    bool sample_lit;  // its sample point (1, 5)
    int code;
    char character;
  };
  const Case cases[] = {
      {true, false, 0, '1'},
      {false, false, kBlankCode, ' '},
      {false, true, 1, 'x'},  // keeps its code without the marker
      {true, true, 1, 'x'},
  };
  for (const Case& c : cases) {
    StripImage strip;
    if (c.marker_lit) PutPixel(strip.Surface(), kSpeedField + 5, 3, kHudSpeed);
    if (c.sample_lit) PutPixel(strip.Surface(), kSpeedField + 1, 5, kHudSpeed);
    const int code = SpeedGlyph(strip.View(), kSpeedField);
    EXPECT_EQ(code, c.code) << c.marker_lit << c.sample_lit;
    EXPECT_EQ(GlyphChar(code), c.character);
  }
}

TEST(SpeedGlyph, ACellStartingLeftOfTheStripHoldsNoDigit) {
  StripImage strip;
  PaintSpeedField(strip.Surface(), -1, 555, kHudSpeed, kHudBackground);
  EXPECT_EQ(SpeedGlyph(strip.View(), -1), kNoDigitCode);
  EXPECT_EQ(DecodeSpeedField(strip.View(), -1).value, kInvalidReading);
}

// A digit's code is the sum of its lit points: (2, 3) gives 4 and (6, 4) gives 16, so a cell with
// just these two has code 20, a "7".
TEST(GlyphSamplers, SumTheLitSamplePoints) {
  // Sample points (column, row) by bit: each alone gives its own bit.
  const int points[6][2] = {{1, 5}, {1, 7}, {2, 3}, {3, 5}, {6, 4}, {6, 7}};
  for (int bit = 0; bit < 6; ++bit) {
    StripImage strip;
    PutPixel(strip.Surface(), kField + 5, 3, 0x00FFFFFF);
    PutPixel(strip.Surface(), kField + points[bit][0], points[bit][1], 0x00FFFFFF);
    EXPECT_EQ(GreenGlyph(strip.View(), kField), 1 << bit);
    EXPECT_EQ(RedGlyph(strip.View(), kField), 1 << bit);
    EXPECT_EQ(SpeedGlyph(strip.View(), kField), 1 << bit);
  }
  StripImage dark;
  EXPECT_EQ(GreenGlyph(dark.View(), kField), kNoDigitCode);  // (5, 3) dark
}

TEST(PixelPredicates, ThresholdsAreInclusive) {
  struct Case {
    std::uint32_t colour;
    bool green;
    bool red;
    bool speed;
  };
  const Case cases[] = {
      {0x00006000, true, false, false},   // green 96
      {0x00005F00, false, false, false},  // green 95
      {0x00000060, false, true, true},    // red 96
      {0x0000005F, false, false, true},   // red 95
      {0x00000051, false, false, true},   // red 81
      {0x00000050, false, false, false},  // red 80
      {0x00FF0000, false, false, false},  // blue never counts
  };
  for (const Case& c : cases) {
    StripImage strip;
    PutPixel(strip.Surface(), 10, 2, c.colour);
    EXPECT_EQ(GreenLit(strip.View(), 10, 2), c.green) << std::hex << c.colour;
    EXPECT_EQ(RedLit(strip.View(), 10, 2), c.red) << std::hex << c.colour;
    EXPECT_EQ(SpeedLit(strip.View(), 10, 2), c.speed) << std::hex << c.colour;
  }
}

// Counting outside pixels as lit makes a cell beyond the edge unreadable through its (0, 3). If
// they counted as dark, a speed cell there would pass for a blank.
TEST(PixelPredicates, OffTheStripIsLitOnEveryChannel) {
  const StripImage strip;
  const int off[][2] = {{-1, 3}, {640, 3}, {0, -1}, {0, 10}, {INT_MIN, 0}, {INT_MAX, 0}};
  for (const auto& p : off) {
    EXPECT_TRUE(GreenLit(strip.View(), p[0], p[1]));
    EXPECT_TRUE(RedLit(strip.View(), p[0], p[1]));
    EXPECT_TRUE(SpeedLit(strip.View(), p[0], p[1]));
  }
  EXPECT_FALSE(GreenLit(strip.View(), 639, 9));
}

TEST(DecodeReadouts, AnyPositionIsSafe) {
  // Reads nothing outside the buffer (the sanitizer build checks) and decodes nothing.
  const StripImage strip = FilledStrip(kHudGreen);
  const int positions[] = {INT_MIN, INT_MIN + 1, -100000, -65,          -1,     667,
                           668,     704,         100000,  INT_MAX - 38, INT_MAX};
  for (int x : positions) {
    Readouts readouts;
    DecodeReadouts(strip.View(), PositionsAt(x, x, x, x), readouts);
    EXPECT_FALSE(readouts[kVertical] != kInvalidReading || readouts[kSpeed] != kInvalidReading)
        << x;
  }
}

// A digit has several codes where some points do not matter: "1" is 0, 8, 16 or 24, so (3, 5) and
// (6, 4) may each be lit or dark.
TEST(GlyphChar, MapsEachCodeOfTheFont) {
  // The codes that give digits; every other code from 0 to 64 gives 'x'.
  const std::pair<char, std::vector<int>> digits[] = {
      {'0', {55}},     {'1', {0, 8, 16, 24}}, {'2', {30, 31}}, {'3', {48, 52, 56, 60}},
      {'4', {51}},     {'5', {44, 45}},       {'6', {47}},     {'7', {20}},
      {'8', {62, 63}}, {'9', {53, 61}},
  };
  std::string expected(65, 'x');
  for (const auto& [digit, codes] : digits) {
    for (int code : codes) expected[static_cast<std::size_t>(code)] = digit;
  }
  for (int code = 0; code <= 64; ++code) {
    EXPECT_EQ(GlyphChar(code), expected[static_cast<std::size_t>(code)]) << code;
  }
  EXPECT_EQ(GlyphChar(kBlankCode), ' ');
  for (int code : {-1, 65, 98, 100, INT_MIN, INT_MAX}) EXPECT_EQ(GlyphChar(code), 'x') << code;
}

// The whole text must be used up, after optional leading blanks and a sign. A bare strtof would be
// too lenient: it takes 1e3, inf, nan and 0x10, and reads 1.2.3 as 1.2.
TEST(TextToNumber, ConvertsOnlyAWholeDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"1.5", 1.5f},   {"-1.5", -1.5f}, {"+2.0", 2.0f},  {"  7", 7.0f}, {" 42", 42.0f},
      {"120", 120.0f}, {"1.1", 1.1f},   {"-9.9", -9.9f}, {"0.3", 0.3f}, {"-0.0", -0.0f},
      {"12.", 12.0f},  {".5", 0.5f},    {"", {}},        {"   ", {}},   {"x", {}},
      {"1.x", {}},     {"-x.5", {}},    {"1 2", {}},     {"12 ", {}},   {"-", {}},
      {".", {}},       {"1,5", {}},     {"1e3", {}},     {"inf", {}},   {"nan", {}},
      {"--1", {}},     {"1.2.3", {}},   {"0x10", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kestrova
