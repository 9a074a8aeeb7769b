#pragma once
// The program's own small bitmap font for text on the software canvas: a fixed cell of 6 x 13
// pixels, about the size of the 8-point sans-serif face the window draws the grid labels in.
// It has the characters the graph writes (digits and the minus sign), letters and a few signs;
// any other character is a blank cell.

#include <cstdint>

namespace kestrova {

inline constexpr int kFontCellWidth = 6;
inline constexpr int kFontCellHeight = 13;

// Row `row` (0 .. kFontCellHeight - 1) of the glyph for `c`: bit (kFontCellWidth - 1 - column) set
// where the pixel is ink.
std::uint8_t FontRow(char c, int row);

}  // namespace kestrova
