#pragma once
// Where the pixels of a field lie in the statistics strip, counted from the field's first column:
// its digit cells and, in a G field, the colour probe, the sign and the decimal point: the one
// description that reading and painting a strip share.

namespace kestrova {

// A digit cell: the glyph fills rows 3..9 of cell columns 1..6. A lit column 0 at the marker row
// means "no digit"; a digit lights column 5 of the marker row.
inline constexpr int kCellEmptyColumn = 0;
inline constexpr int kCellPresentColumn = 5;
inline constexpr int kCellMarkerRow = 3;

// A G field: sign, first digit, decimal point, second digit.
inline constexpr int kGFieldWidth = 39;  // sign .. the second cell's column 6
inline constexpr int kGSignColumn = 0;   // the sign pixel (0, 4): lit means positive
inline constexpr int kGSignRow = 4;
inline constexpr int kGProbeColumn = 13;  // its colour picks the channel: (13, 3)
inline constexpr int kGProbeRow = kCellMarkerRow;
inline constexpr int kGFirstDigitColumn = 8;
inline constexpr int kGSecondDigitColumn = 32;
inline constexpr int kGPointColumn = 23;  // the point is 2 x 2 with its lower-left pixel at (23, 9)
inline constexpr int kGPointRow = 9;

// A speed field: three digit cells.
inline constexpr int kSpeedFieldWidth = 31;
inline constexpr int kSpeedCellColumns[3] = {0, 12, 24};

}  // namespace kestrova
