#include "recognition/decode.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "recognition/strip_layout.h"
#include "text/format.h"

namespace kestrova {

namespace {

// Sample points of a digit cell, by bit number: (column offset, row). Bit n adds 2^n to the code.
struct SamplePoint {
  int column;
  int row;
};
constexpr SamplePoint kSamplePoints[6] = {{1, 5}, {1, 7}, {2, 3}, {3, 5}, {6, 4}, {6, 7}};

// Character of each glyph code 0..64: the digits the strip's font produces, 'x' for the rest.
constexpr std::string_view kGlyphTable =
    "1xxxxxxx1xxxxxxx1xxx7xxx1xxxxx22xxxxxxxxxxxx55x63xx439x03xxx3988x";
static_assert(kGlyphTable.size() == 65);

// A field starting further off the strip than this reads only off-strip (all lit) pixels; its
// result is known without reading, and the column arithmetic cannot overflow.
constexpr int kFarOffStrip = 64;
bool FieldFarOffStrip(int x) {
  return x < -kFarOffStrip || x > kStripWidth + kFarOffStrip;
}

constexpr int kLitThreshold = 96;
constexpr int kSpeedLitThreshold = 81;

int RedByte(std::uint32_t colour) {
  return static_cast<int>(colour & 0xFF);
}
int GreenByte(std::uint32_t colour) {
  return static_cast<int>((colour >> 8) & 0xFF);
}

using LitFn = bool (*)(const CaptureStrip&, int, int);

int SampleSum(const CaptureStrip& strip, int x, LitFn lit) {
  int code = 0;
  for (int bit = 0; bit < 6; ++bit) {
    if (lit(strip, x + kSamplePoints[bit].column, kSamplePoints[bit].row)) code |= 1 << bit;
  }
  return code;
}

int GDigitGlyph(const CaptureStrip& strip, int x, LitFn lit) {
  if (lit(strip, x + kCellEmptyColumn, kCellMarkerRow)) return kNoDigitCode;
  if (!lit(strip, x + kCellPresentColumn, kCellMarkerRow)) return kNoDigitCode;
  return SampleSum(strip, x, lit);
}

}  // namespace

bool GreenLit(const CaptureStrip& strip, int x, int y) {
  return GreenByte(StripPixel(strip, x, y)) >= kLitThreshold;
}

bool RedLit(const CaptureStrip& strip, int x, int y) {
  return RedByte(StripPixel(strip, x, y)) >= kLitThreshold;
}

bool SpeedLit(const CaptureStrip& strip, int x, int y) {
  return RedByte(StripPixel(strip, x, y)) >= kSpeedLitThreshold;
}

int GreenGlyph(const CaptureStrip& strip, int x) {
  return GDigitGlyph(strip, x, GreenLit);
}

int RedGlyph(const CaptureStrip& strip, int x) {
  return GDigitGlyph(strip, x, RedLit);
}

int SpeedGlyph(const CaptureStrip& strip, int x) {
  int code = SpeedLit(strip, x + kCellEmptyColumn, kCellMarkerRow) ? kNoDigitCode
                                                                   : SampleSum(strip, x, SpeedLit);
  // Only a cell with nothing lit at all is blank: a lone (5, 3) pixel is the stroke of a "1".
  if (code == 0 && !SpeedLit(strip, x + kCellPresentColumn, kCellMarkerRow)) code = kBlankCode;
  return code;
}

char GlyphChar(int code) {
  if (code == kBlankCode) return ' ';
  if (code < 0 || code > kNoDigitCode) code = kNoDigitCode;
  return kGlyphTable[static_cast<std::size_t>(code)];
}

GFieldParts ReadGField(const CaptureStrip& strip, int x) {
  GFieldParts parts;
  if (FieldFarOffStrip(x)) {
    // Every pixel reads lit: green mode, a positive sign, two cells without a digit.
    parts.mode = GColourMode::kGreen;
    parts.probe = kOutsideStrip;
    parts.point_lit = true;
    std::copy_n("x.x", 3, parts.text);
    parts.length = 3;
    return parts;
  }
  // Only the top bits of red and green choose the colour mode; green wins when both are set.
  parts.probe = StripPixel(strip, x + kGProbeColumn, kGProbeRow);
  LitFn lit = nullptr;
  int (*glyph)(const CaptureStrip&, int) = nullptr;
  if (parts.probe & 0x8000u) {
    parts.mode = GColourMode::kGreen;
    lit = GreenLit;
    glyph = GreenGlyph;
  } else if (parts.probe & 0x0080u) {
    parts.mode = GColourMode::kRed;
    lit = RedLit;
    glyph = RedGlyph;
  } else {
    return parts;
  }
  parts.negative = !lit(strip, x + kGSignColumn, kGSignRow);
  parts.first_code = glyph(strip, x + kGFirstDigitColumn);
  parts.second_code = glyph(strip, x + kGSecondDigitColumn);
  parts.point_lit = lit(strip, x + kGPointColumn, kGPointRow);
  if (!parts.point_lit) {
    parts.text[parts.length++] = 'x';
    return parts;
  }
  if (parts.negative) parts.text[parts.length++] = '-';
  parts.text[parts.length++] = GlyphChar(parts.first_code);
  parts.text[parts.length++] = '.';
  parts.text[parts.length++] = GlyphChar(parts.second_code);
  return parts;
}

float DecodeGField(const CaptureStrip& strip, int x) {
  return TextToNumber(ReadGField(strip, x).Text()).value_or(kInvalidReading);
}

SpeedField DecodeSpeedField(const CaptureStrip& strip, int x) {
  SpeedField field{kInvalidReading, {'x', 'x', 'x'}};
  if (FieldFarOffStrip(x)) return field;
  for (int cell = 0; cell < 3; ++cell) {
    field.text[cell] = GlyphChar(SpeedGlyph(strip, x + kSpeedCellColumns[cell]));
  }
  // A speed always ends in a digit: a blank last cell means no speed is shown.
  if (field.text[2] == ' ') return field;
  field.value = TextToNumber(std::string_view(field.text, 3)).value_or(kInvalidReading);
  return field;
}

std::string DecodeReadouts(const CaptureStrip& strip, const FieldPositions& positions,
                           Readouts& readouts) {
  readouts[kVertical] = DecodeGField(strip, positions[kVertical]);
  readouts[kLateral] = DecodeGField(strip, positions[kLateral]);
  readouts[kAcceleration] = DecodeGField(strip, positions[kAcceleration]);
  const SpeedField speed = DecodeSpeedField(strip, positions[kSpeed]);
  readouts[kSpeed] = speed.value;
  std::string trace;  // at most "9999  >xxx<": fits the string's own buffer
  AppendFormatted(trace, "%3.0f  >%s<",
                  {readouts[kSpeed], std::string_view(speed.text, sizeof speed.text)});
  return trace;
}

std::optional<float> TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t number_start = i;
  std::size_t digits = 0;
  auto skip_digits = [&] {
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  };
  skip_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    skip_digits();
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  float value = 0;
  const char* first = text.data() + number_start;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace kestrova
