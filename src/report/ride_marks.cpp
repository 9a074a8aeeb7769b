#include "report/ride_marks.h"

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

constexpr int kMarkerRadius = 4;

struct Band {
  int left, right;
};

// Passes everything through, and right after the picture's background has been filled, fills the
// airtime bands so that the grid and the lines lie over them.
class ShadingCanvas : public Canvas {
 public:
  ShadingCanvas(Canvas& target, std::vector<Band> bands, int height, Color shade)
      : target_(target), bands_(std::move(bands)), height_(height), shade_(shade) {}

  void SetBrushColor(Color color) override {
    brush_ = color;
    target_.SetBrushColor(color);
  }
  void FillRect(int left, int top, int right, int bottom) override {
    target_.FillRect(left, top, right, bottom);
    if (shaded_) return;
    shaded_ = true;
    target_.SetBrushColor(shade_);
    for (const Band& band : bands_) target_.FillRect(band.left, 0, band.right, height_);
    target_.SetBrushColor(brush_);
  }
  void SetPenColor(Color color) override { target_.SetPenColor(color); }
  void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
  void LineTo(int x, int y) override { target_.LineTo(x, y); }
  void PutText(int x, int y, std::string_view text) override { target_.PutText(x, y, text); }

 private:
  Canvas& target_;
  std::vector<Band> bands_;
  int height_;
  Color shade_;
  Color brush_ = 0xFFFFFF;
  bool shaded_ = false;
};

// The column of a time as the series plots it.
int ColumnOf(std::int64_t time_ms, const GraphView& view) {
  const std::int64_t dt = time_ms - view.view_start_time;
  return TruncToPixel(static_cast<float>(static_cast<double>(dt) * view.time_scale));
}

// The view RenderGraph will leave for these inputs, known before it draws.
GraphView ViewFor(const SampleStore& store, const GraphInputs& in, const GraphFrame& frame) {
  GraphView view;
  const std::int32_t count = store.CountInStore();
  view.y_origin = in.y_position;
  view.view_start_time = store.slots[std::clamp(in.time_position, 0, count)].time;
  view.time_scale = frame.time_scale > 0 ? frame.time_scale : TimeScaleFor(in.time_scale_position);
  return view;
}

std::vector<Band> AirtimeBands(const SampleStore& store, float below, const GraphView& view,
                               int width) {
  std::vector<Band> bands;
  for (const auto& [start_time, end_time] : AirtimeMoments(store, below)) {
    const int left = std::max(ColumnOf(start_time, view), 0);
    const int right = std::min(ColumnOf(end_time, view), width);
    if (right > left) bands.push_back({left, right});
  }
  return bands;
}

// A diamond around the point and the value beside it, kept inside the picture.
void MarkPeak(Canvas& canvas, const GraphFrame& frame, int x, int y, const std::string& label,
              Color marker) {
  if (x < -kMarkerRadius || x > frame.width + kMarkerRadius) return;
  if (y < -kMarkerRadius || y > frame.height + kMarkerRadius) return;
  canvas.SetPenColor(marker);
  for (int r = kMarkerRadius; r >= kMarkerRadius - 1; --r) {
    canvas.MoveTo(x, y - r);
    canvas.LineTo(x + r, y);
    canvas.LineTo(x, y + r);
    canvas.LineTo(x - r, y);
    canvas.LineTo(x, y - r);
  }
  const int width = static_cast<int>(label.size()) * kFontCellWidth;
  int text_x = x + kMarkerRadius + 3;
  if (text_x + width > frame.width) text_x = x - kMarkerRadius - 3 - width;
  int text_y = y - kFontCellHeight - 2;
  if (text_y < 0) text_y = y + kMarkerRadius + 2;
  canvas.PutText(text_x, text_y, label);
}

void MarkPeaks(const RideReport& report, const GraphInputs& in, const GraphView& view,
               const GraphFrame& frame, Canvas& canvas, Color marker) {
  // `value` is the peak as the series plots it.
  auto mark = [&](Channel channel, const RidePeak& peak, float value) {
    if (!in.shown[channel] || !peak.found) return;
    // In grid lines, as a 32-bit float, then in pixels.
    const float plotted = value / static_cast<float>(kChannels[channel].per_grid_line);
    const float y = static_cast<float>(view.y_origin - static_cast<double>(plotted) * kGUnitPixels);
    // The value alone: the grid says the unit, and the font's G reads too much like a 6.
    const std::string label = FormatText("%.1f", {peak.reading});
    MarkPeak(canvas, frame, ColumnOf(peak.time_ms, view), TruncToPixel(y), label, marker);
  };
  for (Channel c : kAllChannels) {
    const RidePeak& highest = report.highest[c];
    mark(c, highest, c == kLateral && in.abs_lat ? highest.value : highest.reading);
    if (kChannels[c].peaks.kind == ReportPeaks::kExtremes) {
      mark(c, report.lowest[c], report.lowest[c].reading);
    }
  }
}

}  // namespace

GraphResult RenderRidePicture(std::span<const OverlaidRide> rides, const RideReport& report,
                              const GraphInputs& in, Canvas& canvas, GraphView& view,
                              const GraphFrame& frame, const RideMarksStyle& style) {
  const SampleStore& lead = *rides.front().store;
  const GraphView planned = ViewFor(lead, in, frame);
  ShadingCanvas shading(canvas, AirtimeBands(lead, report.airtime_below, planned, frame.width),
                        frame.height, style.airtime_shade);
  GraphResult result = RenderRides(rides, in, shading, view, frame);
  MarkPeaks(report, in, view, frame, canvas, style.marker);
  return result;
}

}  // namespace kestrova
