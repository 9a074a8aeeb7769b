/*
 * Draws the annotated ride picture in layers. The airtime bands are worked out first from a
 * predicted view, because they must be painted in the middle of RenderRides, between background
 * and lines; a forwarding canvas slips them in there. Peaks and the time axis then go straight
 * onto the real canvas, using the view RenderRides left behind. The predicted and the final view
 * have to agree, or the bands shift against the lines.
 */
#include "graph/ride_marks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "graph/bitmap_font.h"
#include "graph/pixel_coords.h"
#include "text/format.h"

namespace kestrova {
namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;
// Has to equal the scale the series are drawn with, or the peak marks leave their lines.
constexpr float kGUnitPixels = 30;
constexpr int kAxisTop = kImageHeight - kFontCellHeight - 3;  // the band of the time axis
constexpr int kMinTickSpacing = 60;                           // pixels between labelled ticks
constexpr int kMarkerRadius = 4;

struct Band {
  int left, right;
};

// Passes everything through, and right after the picture's background has been filled, fills the
// airtime bands so that the grid and the lines lie over them.
class ShadingCanvas : public Canvas {
 public:
  ShadingCanvas(Canvas& target, std::vector<Band> bands, Color shade)
      : target_(target), bands_(std::move(bands)), shade_(shade) {}

  void SetBrushColor(Color color) override {
    brush_ = color;
    target_.SetBrushColor(color);
  }
  void FillRect(int left, int top, int right, int bottom) override {
    target_.FillRect(left, top, right, bottom);
    // The first fill is taken to be the background. Later ones, such as the legend's box, pass
    // through without painting the bands again over finished lines.
    if (shaded_) return;
    shaded_ = true;
    target_.SetBrushColor(shade_);
    for (const Band& band : bands_) target_.FillRect(band.left, 0, band.right, kImageHeight);
    // The caller doesn't know the brush was changed, so its own colour is put back for its next
    // fill.
    target_.SetBrushColor(brush_);
  }
  void SetPenColor(Color color) override { target_.SetPenColor(color); }
  void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
  void LineTo(int x, int y) override { target_.LineTo(x, y); }
  void TextOut(int x, int y, std::string_view text) override { target_.TextOut(x, y, text); }

 private:
  Canvas& target_;
  std::vector<Band> bands_;
  Color shade_;
  Color brush_ = 0xFFFFFF;
  bool shaded_ = false;
};

// The column of a time as the series plots it.
int ColumnOf(std::int64_t time_ms, const GraphView& view) {
  // Negative for times before the view. At 0.5 pixels per millisecond, a time 250 ms after the
  // start lands in column 125.
  const std::int64_t dt = time_ms - view.view_start_time;
  return TruncToPixel(static_cast<float>(static_cast<double>(dt) * view.time_scale));
}

// The view RenderGraph will leave for these inputs, known before it draws.
GraphView ViewFor(const SampleStore& store, const GraphInputs& in) {
  GraphView view;
  const std::int32_t count = std::clamp(store.count, std::int32_t{0}, kMaxSamples);
  view.y_origin = in.trackbar3;
  // A position above the count is lowered to it, as RenderGraph does, so both start at the same
  // time.
  view.view_start_time = store.slots[std::clamp(in.trackbar2, 0, count)].time;
  view.time_scale = TimeScaleFor(in.trackbar1);
  return view;
}

std::vector<Band> AirtimeBands(const SampleStore& store, float below, const GraphView& view) {
  std::vector<Band> bands;
  const std::int32_t count = std::clamp(store.count, std::int32_t{0}, kMaxSamples);
  // No increment here: either branch moves i on, and a run leaves it at the first sample past its
  // end. With samples at 0, 10, 20 and 30 ms and only the middle two below the threshold, the band
  // runs from 10 to 30.
  for (std::int32_t i = 0; i < count;) {
    if (!IsAirtime(store.slots[i].vertical, below)) {
      ++i;
      continue;
    }
    const std::int32_t first = i;
    while (i < count && IsAirtime(store.slots[i].vertical, below)) ++i;
    // The moment lasts until the next sample's time; at the end of the recording, its last one.
    const std::int32_t end_time = store.slots[i < count ? i : count - 1].time;
    const int left = std::max(ColumnOf(store.slots[first].time, view), 0);
    const int right = std::min(ColumnOf(end_time, view), kImageWidth);
    // Drops runs outside the view, where clipping crosses the ends (left 700, right 640), and
    // those too short to fill a column, such as a lone last sample.
    if (right > left) bands.push_back({left, right});
  }
  return bands;
}

// A diamond around the point and the value beside it, kept inside the picture.
void MarkPeak(Canvas& canvas, int x, int y, const std::string& label, Color marker) {
  // A point up to 4 pixels outside still shows part of its diamond; anything farther is skipped,
  // label included.
  if (x < -kMarkerRadius || x > kImageWidth + kMarkerRadius) return;
  if (y < -kMarkerRadius || y > kImageHeight + kMarkerRadius) return;
  canvas.SetPenColor(marker);
  // Two nested outlines, radius 4 and 3, make the stroke thicker. Each line leaves out its end
  // point, which the next one draws as its start.
  for (int r = kMarkerRadius; r >= kMarkerRadius - 1; --r) {
    canvas.MoveTo(x, y - r);
    canvas.LineTo(x + r, y);
    canvas.LineTo(x, y + r);
    canvas.LineTo(x - r, y);
    canvas.LineTo(x, y - r);
  }
  const int width = static_cast<int>(label.size()) * kFontCellWidth;
  int text_x = x + kMarkerRadius + 3;
  // The label flips to the left of the marker when it would cross the right edge: at x = 636 it
  // would start at 643, so it ends at 629 instead. Near the top it moves below the point in the
  // same way.
  if (text_x + width > kImageWidth) text_x = x - kMarkerRadius - 3 - width;
  int text_y = y - kFontCellHeight - 2;
  if (text_y < 0) text_y = y + kMarkerRadius + 2;
  canvas.TextOut(text_x, text_y, label);
}

void MarkPeaks(const RideReport& report, const GraphInputs& in, const GraphView& view,
               Canvas& canvas, Color marker) {
  // Holds references into the report, so the array must not outlive it.
  struct Mark {
    bool shown;
    const RidePeak& peak;
    float plotted;  // the value as the series plots it, in G units
  } marks[] = {
      {in.show_vert, report.vertical_max, report.vertical_max.reading},
      {in.show_vert, report.vertical_min, report.vertical_min.reading},
      {in.show_lat, report.lateral_max_abs,
       in.abs_lat ? report.lateral_max_abs.value : report.lateral_max_abs.reading},
      {in.show_acc, report.acceleration_max, report.acceleration_max.reading},
      {in.show_acc, report.acceleration_min, report.acceleration_min.reading},
      {in.show_spd, report.top_speed, report.top_speed.reading / 10},
  };
  // Speed is plotted at a tenth of its reading: 85 becomes 8.5 units, 255 pixels above the zero
  // line, while the label still says 85.0. With abs_lat the lateral mark follows the plotted
  // absolute value, but its label prints the reading.
  for (const Mark& m : marks) {
    if (!m.shown || !m.peak.found) continue;
    const float y =
        static_cast<float>(view.y_origin - static_cast<double>(m.plotted) * kGUnitPixels);
    // The value alone: the grid says the unit, and the font's G reads too much like a 6.
    const std::string label = FormatText("%.1f", {m.peak.reading});
    MarkPeak(canvas, ColumnOf(m.peak.time_ms, view), TruncToPixel(y), label, marker);
  }
}

// Ticks along the bottom at round numbers of seconds since the recording started, far enough
// apart for their labels.
void DrawTimeAxis(const GraphInputs& in, const GraphView& view, Canvas& canvas) {
  static constexpr std::int64_t kSteps[] = {100,    200,    500,     1000,    2000,    5000,
                                            10000,  15000,  30000,   60000,   120000,  300000,
                                            600000, 900000, 1800000, 3600000, 7200000, 21600000};
  const double ms_per_pixel = 1.0 / view.time_scale;
  // Stands when no step in the list reaches 60 pixels. Otherwise the first that does wins: at 1
  // pixel per millisecond that is 100 ms, at 0.01 it is 10 s.
  std::int64_t step = kSteps[std::size(kSteps) - 1];
  for (std::int64_t s : kSteps) {
    if (s >= kMinTickSpacing * ms_per_pixel) {
      step = s;
      break;
    }
  }
  canvas.SetBrushColor(in.colors[7]);
  // Painted after the series and marks, so the band covers whatever reached into it and the labels
  // stay readable.
  canvas.FillRect(0, kAxisTop, kImageWidth, kImageHeight);
  canvas.SetPenColor(in.colors[8]);
  canvas.MoveTo(0, kAxisTop);
  canvas.LineTo(kImageWidth, kAxisTop);
  const std::int64_t start = view.view_start_time;
  const std::int64_t end = start + static_cast<std::int64_t>(kImageWidth * ms_per_pixel) + 1;
  // Rounds up to a multiple of step: 2500 with step 1000 gives 3000. Integer division truncates
  // toward zero, which already rounds a negative start up, so -2500 gives -2000.
  std::int64_t tick = start >= 0 ? (start + step - 1) / step * step : start / step * step;
  for (; tick <= end; tick += step) {
    const int x = ColumnOf(tick, view);
    if (x < 0 || x >= kImageWidth) continue;
    canvas.MoveTo(x, kAxisTop);
    canvas.LineTo(x, kAxisTop + 3);
    const std::string label = step % 1000 == 0
                                  ? FormatText("%ds", {static_cast<long long>(tick / 1000)})
                                  : FormatText("%.1fs", {static_cast<double>(tick) / 1000});
    const int width = static_cast<int>(label.size()) * kFontCellWidth;
    // Centred on the tick, but pushed inward at both edges so that the label isn't cut off.
    const int text_x = std::clamp(x - width / 2, 0, kImageWidth - width);
    canvas.TextOut(text_x, kAxisTop + 2, label);
  }
}

}  // namespace

int TimeScaleToShow(std::int64_t duration_ms) {
  for (int position = 0; position < 200; ++position) {
    // The time scale shrinks as the position grows, so the first fit is the tightest: 900 ms gives
    // position 9, whose span is about 922 ms, since position 8 shows only about 885. Durations
    // beyond about 35 minutes end at 200 and don't fit whole.
    if (kImageWidth / static_cast<double>(TimeScaleFor(position)) >= duration_ms) return position;
  }
  return 200;
}

GraphResult RenderRidePicture(std::span<const OverlaidRide> rides, const RideReport& report,
                              const GraphInputs& in, Canvas& canvas, GraphView& view,
                              const RideMarksStyle& style) {
  // An empty span has no front, so the caller must pass at least one ride.
  const SampleStore& lead = *rides.front().store;
  const GraphView planned = ViewFor(lead, in);
  ShadingCanvas shading(canvas, AirtimeBands(lead, report.airtime_below, planned),
                        style.airtime_shade);
  const GraphResult result = RenderRides(rides, in, shading, view);
  MarkPeaks(report, in, view, canvas, style.marker);
  DrawTimeAxis(in, view, canvas);
  return result;
}

}  // namespace kestrova
