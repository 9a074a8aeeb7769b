#pragma once
// Paints readouts in the statistics strip's font onto a 24-bit pixel buffer, so that the decoder
// reads them back and a person reads them as digits.
//
// A digit is 6 pixels wide (cell columns 1..6) and 7 rows high (rows 3..9); cell column 0 stays
// dark. A G field is a sign, a digit, a decimal point and a digit; a speed field is three digits
// with blanks for leading zeros. Colours are 0x00BBGGRR values. The background colour must read
// unlit for the field's channel (green and red bytes below 81 always do).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrova {

// A writable 24-bit blue-green-red buffer. Painting is clipped to width x height.
struct PixelSurface {
  std::uint8_t* top_row = nullptr;  // first byte of row 0
  std::ptrdiff_t stride = 0;        // bytes from one row to the next row down; may be < 0
  int width = 0;
  int height = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Colours that decode as intended on a black background.
inline constexpr std::uint32_t kHudBackground = 0x00000000;
inline constexpr std::uint32_t kHudGreen = 0x0000E000;  // green mode
inline constexpr std::uint32_t kHudRed = 0x000020E0;    // red mode (green byte below 128)
inline constexpr std::uint32_t kHudSpeed = 0x0000D0F0;  // yellow; its red byte lights speed cells

// The pixels a field occupies when it starts at column x: all ten strip rows.
PixelRect GFieldRect(int x);
PixelRect SpeedFieldRect(int x);

// Sets one pixel (clipped).
void PutPixel(const PixelSurface& surface, int x, int y, std::uint32_t colour);
// Fills a rectangle (clipped).
void FillRect(const PixelSurface& surface, const PixelRect& rect, std::uint32_t colour);

// Paints one digit '0'..'9' into the cell whose left column is x; any other character paints
// nothing (a blank cell).
void PaintDigit(const PixelSurface& surface, int x, char digit, std::uint32_t colour);

// Clears the G field at column x to `background` and paints `value` (rounded to tenths, clamped
// to -9.9..9.9, NaN as 0) with its sign and decimal point in `colour`.
void PaintGField(const PixelSurface& surface, int x, float value, std::uint32_t colour,
                 std::uint32_t background);

// Clears the speed field at column x to `background` and paints `speed` (clamped to 0..999) with
// blanks for leading zeros in `colour`.
void PaintSpeedField(const PixelSurface& surface, int x, int speed, std::uint32_t colour,
                     std::uint32_t background);

// Clears the speed field and paints three characters as they stand ('0'..'9', anything else a
// blank): lets a caller show texts such as "1 2" that no speed value gives.
void PaintSpeedText(const PixelSurface& surface, int x, std::string_view three_chars,
                    std::uint32_t colour, std::uint32_t background);

}  // namespace kestrova
