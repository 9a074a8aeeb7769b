/*
 * Cuts filtered stretches into runs at or beyond fixed G levels and gathers the worst margins, the
 * steepest onsets and the time below 0 G in one report. CheckAcceptance filters each span of
 * samples and passes it to Add, which makes separate passes over the same grid values for levels,
 * onset and time below zero. The report accumulates across Add calls, but a run still open at the
 * end of a stretch is closed there and never continues into the next one. The curves are held by
 * reference, so they must outlive the check.
 */
#include "acceptance/acceptance_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrova {
namespace {

// 1/64 s, exact in binary, so durations carry no rounding: 13 steps give 0.203125 s and are
// assessed, 12 give 0.1875 s and are too short.
constexpr double kStepS = kGridStepMs / 1000;

// The tenths of a G below which a side has no level: +Gz starts beyond its rest value.
int RestTenths(AxisSide side) {
  return side.axis == kVertical && side.side == Side::kPositive ? 10 : 0;
}

// Whether `a` is worse than `b`: less margin, or as much and earlier.
bool Worse(const AcceptanceEvent& a, const AcceptanceEvent& b) {
  // Margins come from rounded products of 0.1, so differences up to 1e-9 G count as equal and the
  // start time decides.
  if (std::abs(a.margin_g - b.margin_g) > 1e-9) return a.margin_g < b.margin_g;
  return a.start_ms < b.start_ms;
}

void KeepWorse(std::optional<AcceptanceEvent>& kept, const AcceptanceEvent& event) {
  if (!kept || Worse(event, *kept)) kept = event;
}

}  // namespace

void AcceptanceCheck::Add(const FilteredStretch& stretch) {
  ++report_.stretches;
  report_.grid_points += static_cast<std::int64_t>(stretch.points);
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const AxisSide side = SideAt(s);
    AddSide(side, stretch.axes[static_cast<std::size_t>(side.axis)], stretch);
  }
  for (std::size_t a = 0; a < kAcceptanceAxes.size(); ++a) AddOnset(a, stretch.axes[a], stretch);
  AddBelowZero(stretch.axes[static_cast<std::size_t>(kVertical)], stretch);
}

// One pass: the levels reached at each grid value are kept open with the index they were first
// reached at, and closed (one event each) where the trace falls back below them.
void AcceptanceCheck::AddSide(AxisSide side, std::span<const float> values,
                              const FilteredStretch& stretch) {
  SideAssessment& out = report_.sides[static_cast<std::size_t>(SideIndex(side))];
  const LimitCurve& curve = curves_[static_cast<std::size_t>(SideIndex(side))];
  const double sign = side.side == Side::kPositive ? 1 : -1;
  const int rest = RestTenths(side);
  // Indexed directly by tenths, 0 to 200. The size is set once, so later stretches compare with
  // the events already kept.
  if (out.by_level.empty()) out.by_level.resize(kMaxLevelTenths + 1);
  // An entry is meaningful only for levels above `rest` up to `reached`; the others hold stale or
  // zero indices.
  std::array<std::size_t, kMaxLevelTenths + 1> opened{};

  // `end` is exclusive: the first grid index no longer at the level.
  const auto close = [&](int tenths, std::size_t end) {
    const std::size_t start = opened[static_cast<std::size_t>(tenths)];
    const double duration_s = static_cast<double>(end - start) * kStepS;
    if (duration_s < kShortestAssessedS) {
      ++out.too_short;
      return;
    }
    AcceptanceEvent event;
    event.level_g = sign * tenths * kLevelStepG;
    event.duration_s = duration_s;
    event.start_ms = stretch.TimeMs(start);
    event.limit_g = LimitAt(curve, duration_s);
    // The sign makes inside positive on both sides: limit -1.5 and level -1.2 give -1 x (-1.5 +
    // 1.2) = 0.3 G.
    event.margin_g = sign * (event.limit_g - event.level_g);
    ++out.assessed;
    KeepWorse(out.worst, event);
    KeepWorse(out.by_level[static_cast<std::size_t>(tenths)], event);
  };

  int reached = rest;  // the outermost level the trace is at or beyond
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double tenths = std::floor(sign * values[k] / kLevelStepG + 1e-3);
    // Clamping before the cast keeps the index within the arrays, and lifts values inside the rest
    // level to `rest`, where no level is open.
    const int now = static_cast<int>(std::clamp(tenths, double(rest), double(kMaxLevelTenths)));
    // Levels nest, so a jump opens several at once. For +Gz, 1.34 G at k = 5 opens 11, 12 and 13;
    // 1.15 G at k = 20 closes 13 and 12 after 15 steps (0.234375 s) and leaves 11 open.
    for (int t = reached + 1; t <= now; ++t) opened[static_cast<std::size_t>(t)] = k;
    for (int t = reached; t > now; --t) close(t, k);
    reached = now;
  }
  for (int t = reached; t > rest; --t) close(t, values.size());
}

void AcceptanceCheck::AddOnset(std::size_t axis, std::span<const float> values,
                               const FilteredStretch& stretch) {
  constexpr int kHalf = kOnsetWindowPoints / 2;
  // The sum of (i - middle)^2 over the window, times the step: the slope's denominator.
  constexpr double kSpread = [] {
    double sum = 0;
    for (int i = -kHalf; i <= kHalf; ++i) sum += i * i;
    return sum * kStepS;
  }();
  AxisOnset& onset = report_.onset[axis];
  // Adding on the left avoids unsigned wrap-around when the trace has fewer than 7 values. A trace
  // rising 0.1 G a step gives 2.8 / 0.4375 = 6.4 G/s.
  for (std::size_t k = 0; k + kOnsetWindowPoints <= values.size(); ++k) {
    double weighted = 0;
    for (int i = -kHalf; i <= kHalf; ++i) {
      weighted += i * static_cast<double>(values[k + static_cast<std::size_t>(kHalf + i)]);
    }
    const double slope = weighted / kSpread;
    // `found` lets a flat trace report a slope of 0; the strict comparison keeps the earliest of
    // equally steep windows.
    if (!onset.found || std::abs(slope) > std::abs(onset.g_per_s)) {
      onset = {true, slope, stretch.TimeMs(k + kHalf)};
    }
  }
}

void AcceptanceCheck::AddBelowZero(std::span<const float> vertical,
                                   const FilteredStretch& stretch) {
  std::size_t run_start = 0;
  bool in_run = false;
  const auto end_run = [&](std::size_t end) {
    const double ms = static_cast<double>(end - run_start) * kGridStepMs;
    report_.below_zero_ms += ms;
    if (ms > report_.longest_below_zero_ms) {
      report_.longest_below_zero_ms = ms;
      report_.longest_below_zero_start_ms = stretch.TimeMs(run_start);
    }
  };
  for (std::size_t k = 0; k < vertical.size(); ++k) {
    const bool below = vertical[k] < 0;
    if (below && !in_run) run_start = k;
    if (!below && in_run) end_run(k);
    in_run = below;
  }
  // A run that lasts to the final value has no later value to end it, so it is closed here.
  if (in_run) end_run(vertical.size());
}

AcceptanceReport CheckAcceptance(std::span<const std::span<const Sample>> stretches,
                                 const LimitCurves& curves) {
  AcceptanceCheck check(curves);
  for (std::span<const Sample> samples : stretches) check.Add(FilterStretch(samples));
  return check.Report();
}

}  // namespace kestrova
