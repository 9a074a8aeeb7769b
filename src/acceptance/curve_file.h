#pragma once
// A user's limit curves: a small CSV file, one curve point a line, "axis,side,duration_s,g".
//   axis        Gz, Gy or Gx (or vertical, lateral, acceleration), in any case
//   side        + or -
//   duration_s  seconds, 0 to kCurveLongestS, strictly increasing within each axis side
//   g           the limit: positive on the + side, negative on the - side, within kCurveMostG
// A first line "axis,side,duration_s,g" is a header; blank lines and lines starting with # are
// skipped; a UTF-8 byte order mark and CR LF line ends are accepted. Each axis side the file
// names replaces its published curve; the others stay as published.

#include <array>
#include <string>
#include <string_view>

#include "acceptance/limit_curves.h"

namespace kestrova {

inline constexpr std::string_view kCurveFileHeader = "axis,side,duration_s,g";
// The ranges a ride's limits can lie in: no ride holds a force for longer than an hour, and no
// one rides, let alone for a moment, above 20 G. Past them a value is a typing error (or no curve
// file at all), and the charts and tables would be drawn over ranges no page can hold.
inline constexpr double kCurveLongestS = 3600;
inline constexpr double kCurveMostG = 20;
// The points a file may give, far more than any published curve has.
inline constexpr int kCurveMostPoints = 1000;

struct CurveFileResult {
  bool ok = false;
  LimitCurves curves;                              // the published ones with the file's in place
  std::array<bool, kAcceptanceSides> from_file{};  // which curves the file gave
  int line = 0;         // of the fault, from 1; 0 for a fault of the whole file
  std::string message;  // "line 3: missing column g (axis,side,duration_s,g)"
};

// `source` names the file in the curves' source.
CurveFileResult ParseLimitCurveFile(std::string_view text, std::string_view source);

}  // namespace kestrova
