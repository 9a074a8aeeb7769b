/*
 * Builds the acceptance section of the report as HTML with one inline SVG chart per axis. The
 * section takes its limits from the first ride that was checked and is empty when none was. Each
 * chart first finds a G range that holds its curves and the events of the rides, then draws grid,
 * curves and events through one Frame, so all three share the same scales. SVG paints in document
 * order, which puts the event points on top of the lines.
 */
#include "report/acceptance_charts.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "graph/ride_overlay.h"
#include "report/acceptance_rows.h"
#include "report/ride_page.h"
#include "text/format.h"

namespace kestrova {
namespace {

// In SVG units: the margins leave a plot area 276 wide (42 to 318) and 180 high (12 to 192).
constexpr double kWidth = 330, kHeight = 230;
constexpr double kLeft = 42, kRight = 12, kTop = 12, kBottom = 38;
constexpr double kDurationTicks[] = {0.2, 0.5, 1, 2, 5, 10, 20, 60};

// Maps seconds and G to chart coordinates; high_g must lie above low_g, or Y would divide by zero.
struct Frame {
  double low_g, high_g;
  double X(double duration_s) const {
    // Durations outside the chart are drawn at its edge, which also keeps zero out of the
    // logarithm.
    const double d = std::clamp(duration_s, kChartShortestS, kChartLongestS);
    return kLeft + (kWidth - kLeft - kRight) * std::log(d / kChartShortestS) /
                       std::log(kChartLongestS / kChartShortestS);
  }
  double Y(double g) const {
    // SVG's y grows downwards, so high_g lands at 12 and low_g at 192.
    return kTop + (kHeight - kTop - kBottom) * (high_g - g) / (high_g - low_g);
  }
};

std::string Number(double v) {
  return FormatText("%.1f", {v});
}

// The durations a curve is drawn through: its points inside the chart and, since its lines are
// straight in seconds, not in their logarithm, steps between them.
std::vector<double> CurveDurations(const LimitCurve& curve) {
  // The set sorts the durations and drops equal ones, so the polyline runs from left to right.
  // Both ends of the chart are put in first, as the curve's own points may not reach them.
  std::set<double> at = {kChartShortestS, kChartLongestS};
  for (std::size_t k = 0; k < curve.points.size(); ++k) {
    const double d = curve.points[k].duration_s;
    if (d > kChartShortestS && d < kChartLongestS) at.insert(d);
    if (k + 1 < curve.points.size()) {
      const double next = curve.points[k + 1].duration_s;
      // Cuts each stretch between two points into 16 parts: from 1 s to 5 s a point falls at every
      // 0.25 s, enough for the line to look bent on the logarithmic scale.
      for (int step = 1; step < 16; ++step) {
        const double between = d + (next - d) * step / 16;
        if (between > kChartShortestS && between < kChartLongestS) at.insert(between);
      }
    }
  }
  return {at.begin(), at.end()};
}

std::string AxisChart(Channel axis, const std::vector<AnalysedRide>& rides,
                      const GraphInputs& inputs, const AcceptanceLimits& limits) {
  const AxisSide sides[] = {{axis, Side::kPositive}, {axis, Side::kNegative}};
  // The range starts from 0 G, and for the vertical axis from 0 to 1 G, so the zero line is on
  // every chart, even one without curve points or events.
  double low = 0, high = axis == kVertical ? 1 : 0;
  for (const AxisSide side : sides) {
    for (const CurvePoint& p : limits.curves[static_cast<std::size_t>(SideIndex(side))].points) {
      low = std::min(low, p.g), high = std::max(high, p.g);
    }
    for (const AnalysedRide& ride : rides) {
      if (!ride.column.acceptance) continue;
      for (const auto& event :
           ride.column.acceptance->check.sides[static_cast<std::size_t>(SideIndex(side))]
               .by_level) {
        // Events count towards the range too, so a point far beyond its curve still fits in the
        // chart.
        if (event) low = std::min(low, event->level_g), high = std::max(high, event->level_g);
      }
    }
  }
  // Leaves at least half a G free at both ends and rounds outwards to whole G: readings from -1.2
  // to 2 give a frame from -2 to 3.
  const Frame frame{std::floor(low - 0.5), std::ceil(high + 0.5)};
  const std::string name(AxisName(axis));
  std::string svg = FormatText(
      "<svg class=\"acceptance-chart\" data-axis=\"%s\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" "
      "height=\"%.0f\" role=\"img\" aria-label=\"%s events against the limit curves\">\n",
      {name, kWidth, kHeight, kWidth, kHeight, name});
  // The grid and the axes' numbers.
  const double left = frame.X(kChartShortestS), right = frame.X(kChartLongestS);
  for (double d : kDurationTicks) {
    svg += FormatText(
        "<line class=\"grid\" x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/><text x=\"%s\" y=\"%s\" "
        "text-anchor=\"middle\">%s</text>\n",
        {Number(frame.X(d)), Number(kTop), Number(frame.X(d)), Number(kHeight - kBottom),
         Number(frame.X(d)), Number(kHeight - kBottom + 13),
         FormatText(d < 1 ? "%.1f" : "%.0f", {d})});
  }
  // The bounds are whole numbers, so steps of 1 stay exact: the top line is drawn and the
  // comparison with 0 finds the zero line.
  for (double g = frame.low_g; g <= frame.high_g; g += 1) {
    svg += FormatText(
        "<line class=\"grid%s\" x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/><text x=\"%s\" y=\"%s\" "
        "text-anchor=\"end\">%s</text>\n",
        {g == 0 ? " zero" : "", Number(left), Number(frame.Y(g)), Number(right), Number(frame.Y(g)),
         Number(left - 4), Number(frame.Y(g) + 4), FormatText("%.0f", {g})});
  }
  svg += FormatText(
      "<text x=\"%s\" y=\"%s\" text-anchor=\"middle\">duration (s, logarithmic)</text>\n"
      "<text x=\"12\" y=\"%s\" text-anchor=\"middle\" transform=\"rotate(-90 12 %s)\">%s "
      "(G)</text>\n",
      {Number((left + right) / 2), Number(kHeight - 6), Number((kTop + kHeight - kBottom) / 2),
       Number((kTop + kHeight - kBottom) / 2), name});
  for (const AxisSide side : sides) {
    const LimitCurve& curve = limits.curves[static_cast<std::size_t>(SideIndex(side))];
    std::string points;
    // The limit is evaluated at every duration of the list, so the steps in between follow the
    // curve itself.
    for (double d : CurveDurations(curve)) {
      points += Number(frame.X(d)) + "," + Number(frame.Y(LimitAt(curve, d))) + " ";
    }
    svg += "<polyline class=\"limit\" data-side=\"" + SideName(side) + "\" points=\"" + points +
           "\"/>\n";
  }
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const RideColumn& ride = rides[k].column;
    if (!ride.acceptance) continue;
    // The shade goes by the ride's place in the whole list, unchecked rides included, so skipping
    // one does not shift the colours of those after it.
    const std::string color = CssColor(RideShade(inputs.SeriesColor(axis), static_cast<int>(k)));
    for (const AxisSide side : sides) {
      for (const auto& event :
           ride.acceptance->check.sides[static_cast<std::size_t>(SideIndex(side))].by_level) {
        // A level without an event on this side is empty and gets no point.
        if (!event) continue;
        svg += FormatText(
            "<circle class=\"event%s\" data-side=\"%s\" cx=\"%s\" cy=\"%s\" r=\"3\" "
            "fill=\"%s\"><title>%s %s: %s</title></circle>\n",
            {event->Beyond() ? " beyond" : "", SideName(side), Number(frame.X(event->duration_s)),
             Number(frame.Y(event->level_g)), event->Beyond() ? kBeyondColor : color,
             HtmlEscape(ride.file), SideName(side), EventText(*event)});
      }
    }
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string AcceptanceSectionHtml(const std::vector<AnalysedRide>& rides,
                                  const GraphInputs& inputs) {
  const auto checked = std::find_if(rides.begin(), rides.end(), [](const AnalysedRide& ride) {
    return ride.column.acceptance.has_value();
  });
  if (checked == rides.end()) return "";
  // One set of limits serves all the charts: the events of every checked ride are drawn against
  // these curves.
  const AcceptanceLimits& limits = checked->column.acceptance->limits;
  std::string html = "<section class=\"acceptance\">\n<h2>Acceptance</h2>\n";
  html += "<p class=\"limits-source\">" + HtmlEscape(LimitsSourceText(limits)) + ".</p>\n";
  // The sentence starts the paragraph here.
  std::string meaning(kAcceptanceEventMeaning);
  // Only the first letter is replaced, so the shared text must not be empty and has to begin with
  // that letter in lower case.
  meaning[0] = 'A';
  html += "<p class=\"note\">" + HtmlEscape(meaning) + ".</p>\n<div class=\"acceptance-charts\">\n";
  for (Channel axis : kAcceptanceAxes) {
    html += "<figure>\n" + AxisChart(axis, rides, inputs, limits) + "<figcaption>" +
            HtmlEscape(SideTitle({axis, Side::kPositive}) + " and " +
                       SideTitle({axis, Side::kNegative})) +
            "</figcaption>\n</figure>\n";
  }
  html +=
      "</div>\n<p class=\"note\">Each chart shows the limit curves of its axis (lines) and, for "
      "each level 0.1 G apart that a ride reached, its worst event there (points; red beyond the "
      "curve): the filtered trace (64 values a second, 4-pole Butterworth low-pass at 5 Hz) at or "
      "beyond the level for as long as the point's duration. Events shorter than 0.2 s are not "
      "assessed; those longer than 60 s stand at the right edge.</p>\n</section>\n";
  return html;
}

}  // namespace kestrova
