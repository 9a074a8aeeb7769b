#pragma once
// The acceleration limits a ride is checked against: for each axis and side, the G that may last
// for a duration, as straight lines between points (duration ascending) and flat after the last
// point. Before its first point a curve holds its first point's G.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channels.h"

namespace kestrova {

// The three axes the check assesses, as the strip shows them: vertical is Gz (1.0 G at rest,
// positive into the seat), lateral is Gy, acceleration is Gx (positive when the train speeds up).
inline constexpr std::array<Channel, 3> kAcceptanceAxes = {kVertical, kLateral, kAcceleration};
inline constexpr int kAcceptanceSides = 2 * static_cast<int>(kAcceptanceAxes.size());

enum class Side : int { kPositive, kNegative };

// One axis and side: "+Gz", "-Gx".
struct AxisSide {
  Channel axis = kVertical;
  Side side = Side::kPositive;
  constexpr bool operator==(const AxisSide&) const = default;
};

// Index 0 .. kAcceptanceSides-1: each axis in kAcceptanceAxes order, its positive side first.
constexpr int SideIndex(AxisSide s) {
  return 2 * static_cast<int>(s.axis) + (s.side == Side::kNegative ? 1 : 0);
}
constexpr AxisSide SideAt(int index) {
  return {kAcceptanceAxes[static_cast<std::size_t>(index / 2)],
          index % 2 == 0 ? Side::kPositive : Side::kNegative};
}
static_assert(kAcceptanceAxes[0] == 0 && kAcceptanceAxes[1] == 1 && kAcceptanceAxes[2] == 2,
              "SideIndex counts the axes from the channels' order");

// "Gz", "Gy", "Gx".
std::string_view AxisName(Channel axis);
// "+Gz", "-Gy".
std::string SideName(AxisSide side);

struct CurvePoint {
  double duration_s = 0;
  double g = 0;  // negative on the negative side
};

struct LimitCurve {
  std::vector<CurvePoint> points;  // durations strictly ascending; never empty
  std::string source;              // where the points come from
};

// One curve per axis side, indexed by SideIndex.
using LimitCurves = std::array<LimitCurve, kAcceptanceSides>;

// The curves as published in public summaries of ASTM F2291 (the program's one table of them).
const LimitCurves& PublishedLimitCurves();

// The G the curve allows for an event lasting `duration_s`.
double LimitAt(const LimitCurve& curve, double duration_s);

// What every text and page that uses the limits says of them.
inline constexpr std::string_view kLimitsSourceLine =
    "limits as published in public summaries of ASTM F2291; not a substitute for the standard";

}  // namespace kestrova
