#include "acceptance/limit_curves.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace kestrova {
namespace {

// The published curves, G against duration in seconds, each with where its points are quoted.
// R: M. Rohde, "Some Details about the Development of Acceleration Limits for Amusement Rides",
// 2nd ed. 2024 (F2291-23b); C: R. S. Cargill II, "Amusement Rides: How much thrill is too much?",
// slides, 2019; both as collected in the openFVD project's research notes
// docs/research/r3-force-limits.md and r13-force-limits-second-sources.md (mbuck21/openFVD).
constexpr CurvePoint kPlusGz[] = {{0.2, 6.0}, {1.0, 6.0},  {2.0, 4.0},  {4.0, 4.0},
                                  {5.0, 3.0}, {11.8, 3.0}, {12.0, 2.0}, {40, 2.0}};
constexpr CurvePoint kMinusGz[] = {{0.2, -2.0}, {0.5, -1.5}, {4.0, -1.5}, {7.0, -1.1}};
constexpr CurvePoint kPlusGy[] = {{0.2, 3.0}, {1.0, 3.0}, {2.0, 2.0}};
constexpr CurvePoint kMinusGy[] = {{0.2, -3.0}, {1.0, -3.0}, {2.0, -2.0}};
constexpr CurvePoint kPlusGx[] = {{0.2, 6.0}, {1.0, 6.0},  {2.0, 4.0}, {4.0, 4.0},
                                  {5.0, 3.0}, {11.8, 3.0}, {12.0, 2.5}};
constexpr CurvePoint kMinusGx[] = {{0.2, -2.0}, {0.5, -1.5}};

struct PublishedRow {
  AxisSide side;
  std::span<const CurvePoint> points;
  std::string_view source;
};

constexpr PublishedRow kPublished[] = {
    {{kVertical, Side::kPositive},
     kPlusGz,
     "R Fig. 7.4 and p. 27 (F2291-23b); 6 G for 1 s also in further public sources (openFVD r3, "
     "r13)"},
    {{kVertical, Side::kNegative}, kMinusGz, "R Fig. 7.4, the base line (F2291-23b; openFVD r3)"},
    {{kLateral, Side::kPositive},
     kPlusGy,
     "R Fig. 7.1 and Table 7.1 (F2291-23b); the 3.0 and 2.0 G levels also in C Fig. X2.6 "
     "(openFVD r3)"},
    {{kLateral, Side::kNegative},
     kMinusGy,
     "as +Gy, the same magnitude on either side: R Fig. 7.1 (openFVD r3)"},
    {{kAcceleration, Side::kPositive},
     kPlusGx,
     "R Fig. 7.2 and C Fig. 6, base case with headrest (openFVD r3)"},
    {{kAcceleration, Side::kNegative},
     kMinusGx,
     "R Fig. 7.2 and C Fig. 6, the base case; restraint types allow more (openFVD r3)"},
};
static_assert(std::size(kPublished) == kAcceptanceSides, "one published curve per axis side");

}  // namespace

std::string_view AxisName(Channel axis) {
  switch (axis) {
    case kVertical:
      return "Gz";
    case kLateral:
      return "Gy";
    default:
      return "Gx";
  }
}

std::string SideName(AxisSide side) {
  std::string name(1, side.side == Side::kPositive ? '+' : '-');
  name += AxisName(side.axis);
  return name;
}

const LimitCurves& PublishedLimitCurves() {
  static const LimitCurves curves = [] {
    LimitCurves made;
    for (const PublishedRow& row : kPublished) {
      LimitCurve& curve = made[static_cast<std::size_t>(SideIndex(row.side))];
      curve.points.assign(row.points.begin(), row.points.end());
      curve.source = row.source;
    }
    return made;
  }();
  return curves;
}

double LimitAt(const LimitCurve& curve, double duration_s) {
  const std::vector<CurvePoint>& p = curve.points;
  if (duration_s <= p.front().duration_s) return p.front().g;
  if (duration_s >= p.back().duration_s) return p.back().g;
  const auto after =
      std::upper_bound(p.begin(), p.end(), duration_s,
                       [](double d, const CurvePoint& point) { return d < point.duration_s; });
  const CurvePoint& a = *(after - 1);
  const CurvePoint& b = *after;
  // The share of the way from a to b first: it stays within 0 .. 1 whatever the durations.
  return a.g + (b.g - a.g) * ((duration_s - a.duration_s) / (b.duration_s - a.duration_s));
}

}  // namespace kestrova
