/*
 * Frames a finished graph picture with explanatory text. AnnotatePlot makes a taller canvas,
 * pastes the graph below the top band, then has DrawLegend fill that band and DrawTimeAxis the one
 * underneath. The axis turns times into columns with the GraphView in PlotFacts, so that view must
 * be the one the graph was drawn with, or the ticks will not stand under their samples.
 */
#include "plot_annotation.h"

#include <cmath>

#include "graph/bitmap_font.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr int kMargin = 4;
constexpr int kSwatchWidth = 14;
constexpr int kTickLength = 5;
constexpr int kMinTickPixels = 70;

int TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * kFontCellWidth;
}

// A short bar in `colour` followed by `text`; returns the x after it.
int LegendEntry(SoftwareCanvas& out, int x, int y, Color colour, std::string_view text) {
  out.SetBrushColor(colour);
  out.FillRect(x, y + 5, x + kSwatchWidth, y + 8);
  out.SetBrushColor(kWhite);
  out.PutText(x + kSwatchWidth + 4, y, text);
  return x + kSwatchWidth + 4 + TextWidth(text) + 12;
}

// A limit in its unit with one decimal.
std::string LimitText(std::int16_t tenths) {
  return FormatText("%.1f", {LimitValue(tenths)});
}

// "vertical G", "lateral G (absolute)", "speed mph (10 per grid line)".
std::string LegendName(Channel channel, const GraphInputs& in, bool mph) {
  const ChannelInfo& info = kChannels[channel];
  std::string name = FormatText("%s %s", {info.name, ChannelUnit(channel, mph)});
  if (channel == kLateral && in.abs_lat) name += " (absolute)";
  if (info.per_grid_line != 1) name += FormatText(" (%d per grid line)", {info.per_grid_line});
  return name;
}

// Fills three text rows: the file name, the shown channels and their limits. The last two rows
// advance separately through x and limits_x, so limit entries close up to the left when a channel
// has none. Entries run on to the right without wrapping.
void DrawLegend(SoftwareCanvas& out, const PlotFacts& facts) {
  const GraphInputs& in = facts.inputs;
  const int line = kFontCellHeight + 2;
  out.SetBrushColor(kWhite);
  out.PutText(kMargin, 2, facts.file_name);

  int x = kMargin;
  int limits_x = kMargin;
  for (Channel channel : kAllChannels) {
    if (!in.shown[channel]) continue;
    x = LegendEntry(out, x, 2 + line, in.SeriesColor(channel), LegendName(channel, in, facts.mph));
    const ChannelInfo& info = kChannels[channel];
    // Limit lines are drawn only for the shown channels that have limits.
    if (!info.HasLimits()) continue;
    const ChannelLimits& limits = in.limits[channel];
    limits_x = LegendEntry(out, limits_x, 2 + 2 * line, in.LimitColor(channel),
                           FormatText("%s limits %s / %s %s", {info.name, LimitText(limits.max),
                                                               LimitText(limits.min), info.unit}));
  }
  // Each LegendEntry moves x right by at least 30 pixels (14 + 4 + 12), so x still at the margin
  // means that no channel was drawn.
  if (x == kMargin) out.PutText(kMargin, 2 + line, "no channel shown");
}

void DrawTimeAxis(SoftwareCanvas& out, int top, int width, const GraphView& view) {
  out.SetPenColor(kBlack);
  out.MoveTo(0, top);
  out.LineTo(width, top);
  const double step = TimeTickStep(view.time_scale, kMinTickPixels);
  // Enough decimals to keep neighbouring labels distinct: a step of 50 ms needs two (0.05), 200 ms
  // needs one (0.2), and from 1000 ms on whole seconds do.
  const int decimals = step < 100 ? 2 : (step < 1000 ? 1 : 0);
  const double end_ms = view.view_start_time + width / static_cast<double>(view.time_scale);
  out.SetBrushColor(kWhite);
  // Starts at the first multiple of the step not left of the picture: a view from 1234 ms with a
  // step of 500 gives ceil(2.468) * 500 = 1500.
  for (double t = std::ceil(view.view_start_time / step) * step; t <= end_ms; t += step) {
    const double x = (t - view.view_start_time) * view.time_scale;
    const int column = static_cast<int>(std::lround(x));
    out.MoveTo(column, top);
    out.LineTo(column, top + kTickLength);
    const std::string label = decimals == 0   ? FormatText("%d", {std::llround(t / 1000)})
                              : decimals == 1 ? FormatText("%.1f", {t / 1000})
                                              : FormatText("%.2f", {t / 1000});
    // Labels are centred on their tick, then pushed inward so that those near either edge stay
    // whole.
    int label_x = column - TextWidth(label) / 2;
    if (label_x < 0) label_x = 0;
    if (label_x + TextWidth(label) > width) label_x = width - TextWidth(label);
    out.PutText(label_x, top + kTickLength + 1, label);
  }
  const std::string title = "time in seconds";
  out.PutText(width - TextWidth(title) - kMargin, top + kTickLength + 2 + kFontCellHeight, title);
}

}  // namespace

double TimeTickStep(float time_scale, int min_pixels) {
  static constexpr double kStepsMs[] = {10,      20,      50,       100,      200,     500,
                                        1000,    2000,    5000,     10000,    15000,   30000,
                                        60000,   120000,  300000,   600000,   1200000, 1800000,
                                        3600000, 7200000, 18000000, 36000000, 86400000};
  for (double step : kStepsMs) {
    if (step * time_scale >= min_pixels) return step;
  }
  // Slower than a day per picture width: whole days, as many as it takes.
  const double days = std::ceil(min_pixels / (86400000.0 * time_scale));
  // For example, at 0.0000005 pixels per millisecond a day is 43.2 pixels wide, so 70 pixels take
  // two days.
  return days * 86400000.0;
}

SoftwareCanvas AnnotatePlot(const SoftwareCanvas& graph, const PlotFacts& facts) {
  SoftwareCanvas out(graph.width(), graph.height() + kAnnotationTopBand + kAnnotationBottomBand);
  out.Paste(graph, 0, kAnnotationTopBand);
  DrawLegend(out, facts);
  DrawTimeAxis(out, kAnnotationTopBand + graph.height(), graph.width(), facts.view);
  return out;
}

}  // namespace kestrova::cli
