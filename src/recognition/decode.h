#pragma once
// Reads the four readouts off the statistics strip. Each digit cell is recognised from six sample
// pixels tested against one colour channel; the digits make a short text that is converted to a
// number. Whatever cannot be read becomes kInvalidReading.
//
// Decoding reads pixels straight from the strip's buffer and builds nothing but the short speed
// trace, so calibration can run it hundreds of times per pass.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pixels/capture_strip.h"
#include "recognition/readouts.h"

namespace kestrova {

// Glyph codes besides the 0..63 sums of lit sample points.
inline constexpr int kNoDigitCode = 64;  // the cell holds no digit
inline constexpr int kBlankCode = 99;    // an empty speed cell

// Pixel predicates: one colour byte of StripPixel against a threshold. Pixels off the strip read
// as all bits set and so count as lit.
bool GreenLit(const CaptureStrip& strip, int x, int y);  // green byte >= 96
bool RedLit(const CaptureStrip& strip, int x, int y);    // red byte >= 96
bool SpeedLit(const CaptureStrip& strip, int x, int y);  // red byte >= 81

// Glyph code of the digit cell whose left column is x.
int GreenGlyph(const CaptureStrip& strip, int x);
int RedGlyph(const CaptureStrip& strip, int x);
int SpeedGlyph(const CaptureStrip& strip, int x);  // may give kBlankCode

// The character for a glyph code: a digit, 'x' (no digit) or ' ' (blank).
char GlyphChar(int code);

// The colour channel a G field is read through, chosen by its probe pixel.
enum class GColourMode { kNone, kGreen, kRed };

// What the decoder sees of a G field: the parts its text is made from. Kept apart from the value
// so that a diagnosis can say why a field did not read.
struct GFieldParts {
  GColourMode mode = GColourMode::kNone;
  std::uint32_t probe = 0;  // colour value of the probe pixel (x + 13, 3)
  bool negative = false;    // the sign pixel (x, 4) is dark
  int first_code = kNoDigitCode;
  int second_code = kNoDigitCode;
  bool point_lit = false;  // the decimal point (x + 23, 9)
  char text[4] = {};       // "" (no mode), "x" (no point) or [-]d.d with 'x' for a non-digit
  std::size_t length = 0;

  std::string_view Text() const { return std::string_view(text, length); }
};
GFieldParts ReadGField(const CaptureStrip& strip, int x);

// The G readout whose field starts at column x, or kInvalidReading.
float DecodeGField(const CaptureStrip& strip, int x);

struct SpeedField {
  float value;   // 0..999 or kInvalidReading
  char text[3];  // the three characters read, not NUL-terminated
};
SpeedField DecodeSpeedField(const CaptureStrip& strip, int x);

// Decodes all four fields at `positions` into `readouts` and returns the speed trace: the speed
// readout as "%3.0f", two blanks and the three speed characters between '>' and '<'.
std::string DecodeReadouts(const CaptureStrip& strip, const FieldPositions& positions,
                           Readouts& readouts);

// Converts a decimal text to a number with '.' as the separator whatever the locale: leading
// blanks, an optional sign, digits with an optional '.' and more digits, nothing after.
// nullopt when the text does not convert.
std::optional<float> TextToNumber(std::string_view text);

}  // namespace kestrova
