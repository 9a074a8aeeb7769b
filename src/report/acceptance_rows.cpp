/*
 * Words the acceptance results that each ride's column already holds as table rows with one cell
 * per ride. AcceptanceRows hands each row a function that words one ride's result, and add_row
 * runs it over the rides in order, so cells stay in step with the columns. A ride without a check
 * gets the placeholder before that function is called, so the cell functions can read the result
 * without testing for it. LineUpRows builds its single row in the same way from each ride's
 * line-up.
 */
#include "report/acceptance_rows.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "text/format.h"

namespace kestrova {
namespace {

// Also stands in the cells of a checked ride where there is nothing to show, such as a side
// without a worst event.
constexpr const char* kNotChecked = "-";

std::string Seconds(double ms) {
  return FormatText("%.3f s", {ms / 1000});
}

// Each side's words fit the table's label column (as wide as the airtime's label).
std::string SideWords(AxisSide side) {
  // A lateral direction such as "negative" does not tell which axis is meant, so the axis goes
  // before it.
  return side.axis == kLateral ? "lateral, " + SideDirection(side) : SideDirection(side);
}

// Whether the side stayed within its curve; how many events that took is a detail row's.
std::string SideCell(const SideAssessment& s) {
  // Without a worst event there is nothing to hold against the curve, so such a side is called
  // neither within nor beyond.
  if (!s.worst) return "no event lasting 0.2 s";
  return s.Beyond() ? "BEYOND the limit" : "within the limit";
}

std::string EventCounts(const SideAssessment& s) {
  return std::to_string(s.assessed) + " assessed, " + std::to_string(s.too_short) +
         " under 0.2 s not assessed";
}

// Where the onset stands against the guidance.
std::string OnsetWords(double g_per_s) {
  // The sign only tells rising from falling, so -12 G/s is judged like 12 G/s.
  const double size = std::abs(g_per_s);
  // The bounds are tried from the aim upwards and each includes its own value, so an onset exactly
  // at the aim still counts as within it.
  if (size <= kOnsetDesignAim)
    return FormatText("within the design aim %.0f G/s", {kOnsetDesignAim});
  if (size <= kOnsetMostAdvised)
    return FormatText("above the design aim %.0f G/s", {kOnsetDesignAim});
  if (size <= kOnsetMostMeasured) {
    return FormatText("above the most advised %.0f G/s", {kOnsetMostAdvised});
  }
  return FormatText("above the %.0f G/s a measured test should show at most", {kOnsetMostMeasured});
}

std::string BelowZeroCell(const AcceptanceReport& a) {
  if (a.below_zero_ms <= 0) return "none";
  return FormatText(
      "%s in all, longest %s from %s: %s",
      {Seconds(a.below_zero_ms), Seconds(a.longest_below_zero_ms),
       Seconds(a.longest_below_zero_start_ms),
       a.NeedsHighestRestraint()
           ? "riders are lifted from their seats that long, so the ride needs the highest "
             "restraint class"
           : "none lasts 0.2 s"});
}

// With a file, names the sides whose curves it gave: a file "a.txt" that gave two sides reads
// "a.txt for +Gz, -Gz; published for the others". The last part is dropped when the file gave
// every side.
std::string LimitsCell(const AcceptanceLimits& limits) {
  if (limits.file.empty()) return "published";
  std::vector<std::string> given;
  for (int s = 0; s < kAcceptanceSides; ++s) {
    if (limits.from_file[static_cast<std::size_t>(s)]) given.push_back(SideName(SideAt(s)));
  }
  std::string sides;
  for (const std::string& name : given) sides += (sides.empty() ? "" : ", ") + name;
  return limits.file + " for " + sides +
         (given.size() < kAcceptanceSides ? "; published for the others" : "");
}

}  // namespace

std::string SideTitle(AxisSide side) {
  return SideName(side) + " (" + SideWords(side) + ")";
}

std::string EventText(const AcceptanceEvent& e) {
  // Seconds takes milliseconds, so the duration, held in seconds, is scaled first: 1.453 becomes
  // 1453 and prints as "1.453 s". The start is in milliseconds already.
  return FormatText(
      "%.1f G for %s from %s: limit %.2f G, margin %.2f G",
      {e.level_g, Seconds(e.duration_s * 1000), Seconds(e.start_ms), e.limit_g, e.margin_g});
}

std::vector<RideRow> AcceptanceRows(const std::vector<RideColumn>& rides) {
  std::vector<RideRow> rows;
  // This also holds for an empty list of rides, which therefore gives no rows either.
  if (std::none_of(rides.begin(), rides.end(),
                   [](const RideColumn& r) { return r.acceptance.has_value(); })) {
    return rows;
  }
  const auto add_row = [&](RideRow::Kind kind, std::string label,
                           const std::function<std::string(const RideAcceptance&)>& cell) {
    RideRow row{std::move(label), {}, kind};
    for (const RideColumn& ride : rides) {
      row.cells.push_back(ride.acceptance ? cell(*ride.acceptance) : kNotChecked);
    }
    rows.push_back(std::move(row));
  };
  using Cell = std::function<std::string(const RideAcceptance&)>;
  const auto add = [&](std::string label, const Cell& cell) {
    add_row(RideRow::Kind::kFigure, std::move(label), cell);
  };
  const auto add_detail = [&](std::string label, const Cell& cell) {
    add_row(RideRow::Kind::kDetail, std::move(label), cell);
  };
  using A = const RideAcceptance&;
  // The order of these calls is the order of the table. The detail labels "events" and "worst
  // event" repeat for each side, so they can be told apart only by standing directly below their
  // side's figure row.
  add("acceptance limits", [](A a) { return LimitsCell(a.limits); });
  add_detail("stretches checked", [](A a) { return std::to_string(a.check.stretches); });
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const auto side = static_cast<std::size_t>(s);
    add(SideTitle(SideAt(s)), [side](A a) { return SideCell(a.check.sides[side]); });
    add_detail("events", [side](A a) { return EventCounts(a.check.sides[side]); });
    add_detail("worst event", [side](A a) {
      const auto& worst = a.check.sides[side].worst;
      return worst ? EventText(*worst) : std::string(kNotChecked);
    });
  }
  // The same k picks the axis name and the onset, so the check's onsets must be in the order of
  // kAcceptanceAxes.
  for (std::size_t k = 0; k < kAcceptanceAxes.size(); ++k) {
    add("largest onset " + std::string(AxisName(kAcceptanceAxes[k])), [k](A a) {
      const AxisOnset& onset = a.check.onset[k];
      if (!onset.found) return std::string(kNotChecked);
      // An onset of 0 has no moment worth naming, so the time is left out.
      if (onset.g_per_s == 0) return "0 G/s (" + OnsetWords(0) + ")";
      return FormatText("%.2f G/s at %s (%s)",
                        {onset.g_per_s, Seconds(onset.time_ms), OnsetWords(onset.g_per_s)});
    });
  }
  add("filtered vertical below 0 G", [](A a) { return BelowZeroCell(a.check); });
  return rows;
}

std::vector<RideRow> LineUpRows(const std::vector<RideColumn>& rides) {
  if (rides.size() < 2) return {};
  RideRow row{"lined up with the first ride", {}};
  for (const RideColumn& ride : rides) {
    // LineUpText gives "" for the leading ride, which then shows the placeholder like a ride
    // without a line-up.
    const std::string text = ride.line_up ? LineUpText(*ride.line_up) : "";
    row.cells.push_back(text.empty() ? kNotChecked : text);
  }
  return {row};
}

}  // namespace kestrova
