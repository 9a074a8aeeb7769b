/*
 * Draws signs, points and digits into a caller's pixel buffer at the offsets the decoder samples.
 * PaintGField and PaintSpeedField reduce a number to decimal digits, and PaintDigit draws them
 * from the font. PaintDigit only lights pixels and never erases, so a field is cleared before its
 * digits are drawn. Every write ends in PutPixel, which does the clipping, so a field may hang
 * over an edge. The font has to stay in step with the decoder's sample points and glyph table.
 */
#include "recognition/strip_painter.h"

#include <cmath>
#include <cstddef>

#include "pixels/capture_strip.h"
#include "recognition/strip_layout.h"

namespace kestrova {

namespace {

constexpr int kGlyphTopRow = kCellMarkerRow;
constexpr int kGlyphRows = 7;
constexpr int kGlyphFirstColumn = kCellEmptyColumn + 1;  // the cell's "no digit" column stays dark

// The font: rows 3..9, cell columns 1..6. Each shape lights exactly the sample pixels that the
// decoder maps to its digit, and the cell's pixel (5, 3).
constexpr const char* kFont[10][kGlyphRows] = {
    {".####.", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."},  // 0
    {"...##.", "..#.#.", "....#.", "....#.", "....#.", "....#.", "..###."},  // 1
    {".####.", "#....#", "..###.", ".#....", "#.....", "#.....", "######"},  // 2
    {".####.", "#....#", "..###.", ".....#", ".....#", "#....#", ".####."},  // 3
    {"....##", "#....#", "#....#", "#....#", "######", ".....#", ".....#"},  // 4
    {"######", "#.....", "#####.", ".....#", ".....#", "#....#", ".####."},  // 5
    {".####.", "#.....", "#####.", "#....#", "#....#", "#....#", ".####."},  // 6
    {"######", ".....#", "....#.", "...#..", "..#...", "..#...", "..#..."},  // 7
    {".####.", "#....#", ".####.", "#....#", "#....#", "#....#", ".####."},  // 8
    {".####.", "#....#", "#....#", ".#####", ".....#", ".....#", ".####."},  // 9
};

constexpr int kMaxTenths = 99;
constexpr int kMaxSpeed = 999;

}  // namespace

PixelRect GFieldRect(int x) {
  return {x, 0, kGFieldWidth, kStripHeight};
}

PixelRect SpeedFieldRect(int x) {
  return {x, 0, kSpeedFieldWidth, kStripHeight};
}

void PutPixel(const PixelSurface& surface, int x, int y, std::uint32_t colour) {
  if (surface.top_row == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height) {
    return;
  }
  std::uint8_t* p = surface.top_row + static_cast<std::ptrdiff_t>(y) * surface.stride +
                    static_cast<std::ptrdiff_t>(x) * 3;
  p[0] = static_cast<std::uint8_t>(colour >> 16);  // blue
  p[1] = static_cast<std::uint8_t>(colour >> 8);   // green
  p[2] = static_cast<std::uint8_t>(colour);        // red
}

void FillRect(const PixelSurface& surface, const PixelRect& rect, std::uint32_t colour) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) PutPixel(surface, x, y, colour);
  }
}

void PaintDigit(const PixelSurface& surface, int x, char digit, std::uint32_t colour) {
  if (digit < '0' || digit > '9') return;
  const auto& shape = kFont[digit - '0'];
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int column = 0; column < 6; ++column) {
      // Traced for '7': of the decoder's six sample points only (2, 3) and (6, 4) are lit, bits 2
      // and 4, so the code is 4 + 16 = 20, which the glyph table maps back to '7'.
      if (shape[row][column] == '#') {
        PutPixel(surface, x + kGlyphFirstColumn + column, kGlyphTopRow + row, colour);
      }
    }
  }
}

void PaintGField(const PixelSurface& surface, int x, float value, std::uint32_t colour,
                 std::uint32_t background) {
  FillRect(surface, GFieldRect(x), background);
  // Clamped before rounding, so that huge and infinite values cannot overflow the conversion.
  int tenths = 0;
  // NaN fails both comparisons and is kept out of the last branch, leaving tenths at 0.
  if (value >= kMaxTenths / 10.0f) {
    tenths = kMaxTenths;
  } else if (value <= -kMaxTenths / 10.0f) {
    tenths = -kMaxTenths;
  } else if (!std::isnan(value)) {
    // -0.04 rounds to 0 tenths, and the sign is taken from tenths, so it is painted as +0.0.
    tenths = static_cast<int>(std::lround(value * 10.0f));
  }
  // The sign: a '+' whose bar covers (0, 4), or a '-' that leaves it dark.
  if (tenths >= 0) {
    for (int column = 0; column <= 4; ++column)
      PutPixel(surface, x + kGSignColumn + column, kGSignRow, colour);
    for (int row = 2; row <= 6; ++row) PutPixel(surface, x + 2, row, colour);
  } else {
    for (int column = 1; column <= 5; ++column)
      PutPixel(surface, x + kGSignColumn + column, kGSignRow, colour);
  }
  const int magnitude = tenths < 0 ? -tenths : tenths;
  // For -3.7 the magnitude is 37, giving '3' here and '7' in the second cell. This digit also
  // colours the probe pixel: its cell column 5 at the marker row is field column 8 + 5 = 13.
  PaintDigit(surface, x + kGFirstDigitColumn, static_cast<char>('0' + magnitude / 10), colour);
  // Starts one row above kGPointRow so that the lower-left pixel is the one the decoder tests;
  // with that pixel dark the whole field reads as "x".
  FillRect(surface, {x + kGPointColumn, kGPointRow - 1, 2, 2}, colour);
  PaintDigit(surface, x + kGSecondDigitColumn, static_cast<char>('0' + magnitude % 10), colour);
}

void PaintSpeedField(const PixelSurface& surface, int x, int speed, std::uint32_t colour,
                     std::uint32_t background) {
  if (speed < 0) speed = 0;
  if (speed > kMaxSpeed) speed = kMaxSpeed;
  char text[3] = {static_cast<char>('0' + speed / 100), static_cast<char>('0' + speed / 10 % 10),
                  static_cast<char>('0' + speed % 10)};
  if (text[0] == '0') {
    text[0] = ' ';
    // The tens zero is dropped only after the hundreds zero: 7 keeps one digit, while 105 keeps
    // its middle zero. The last digit stays even for 0, because the decoder takes a blank last
    // cell as no speed.
    if (text[1] == '0') text[1] = ' ';
  }
  PaintSpeedText(surface, x, std::string_view(text, 3), colour, background);
}

void PaintSpeedText(const PixelSurface& surface, int x, std::string_view three_chars,
                    std::uint32_t colour, std::uint32_t background) {
  FillRect(surface, SpeedFieldRect(x), background);
  // Characters past the third are ignored, and a shorter text leaves the remaining cells cleared.
  for (std::size_t cell = 0; cell < 3 && cell < three_chars.size(); ++cell) {
    PaintDigit(surface, x + kSpeedCellColumns[cell], three_chars[cell], colour);
  }
}

}  // namespace kestrova
