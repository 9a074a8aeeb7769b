#include "graph/graph_render.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graph/column_reducer.h"
#include "graph/pixel_coords.h"

namespace kestrova {

namespace {

constexpr int kImageWidth = 640;
constexpr int kImageHeight = 480;
constexpr float kGUnitPixels = 30;
constexpr Color kZeroLineColor = 0x000000;

// The value of `channel` in `s` as the series plots it, in G units (speed in tens).
double PlottedTerm(const Sample& s, int channel, bool abs_lat) {
  switch (channel) {
    case kVertical:
      return static_cast<double>(s.vertical) * kGUnitPixels;
    case kLateral:
      return static_cast<double>(abs_lat ? std::fabs(s.lateral) : s.lateral) * kGUnitPixels;
    case kAcceleration:
      return static_cast<double>(s.acceleration) * kGUnitPixels;
    default:
      return static_cast<double>(s.speed) * kGUnitPixels / 10;
  }
}

// Plots one series, one line per slot, from `first` on until a point lies beyond the right edge or
// the samples end; the first slot is always plotted, even when it is the pending slot.
void DrawSeries(const SampleStore& store, std::int32_t first, std::int32_t count, int channel,
                bool abs_lat, const GraphView& view, Canvas& path) {
  path.MoveTo(0, view.y_origin);
  std::int32_t i = first;
  while (true) {
    const Sample& s = store.slots[i];
    const std::int64_t dt = std::int64_t{s.time} - view.view_start_time;
    const float x = static_cast<float>(static_cast<double>(dt) * view.time_scale);
    const float y = static_cast<float>(view.y_origin - PlottedTerm(s, channel, abs_lat));
    path.LineTo(TruncToPixel(x), TruncToPixel(y));
    ++i;
    if (x > kImageWidth || i >= count) break;
  }
}

// The points of one series, held while every shown series is computed in the same pass over the
// samples, then replayed onto the canvas series by series.
class PathBuffer : public Canvas {
 public:
  void SetBrushColor(Color) override {}
  void FillRect(int, int, int, int) override {}
  void SetPenColor(Color) override {}
  void MoveTo(int x, int y) override { points_.push_back({x, y}); }
  void LineTo(int x, int y) override { points_.push_back({x, y}); }
  void PutText(int, int, std::string_view) override {}

  void Replay(Canvas& canvas) const {
    if (points_.empty()) return;
    canvas.MoveTo(points_[0].x, points_[0].y);
    for (std::size_t i = 1; i < points_.size(); ++i) canvas.LineTo(points_[i].x, points_[i].y);
  }

 private:
  struct Point {
    int x, y;
  };
  std::vector<Point> points_;
};

// All shown series in one pass: a sample's x and the stop rule are the same for every series, and
// the samples are read once instead of once per series. The calls reaching the canvas are those
// of drawing the series one after the other.
void DrawSeriesReduced(const SampleStore& store, std::int32_t first, std::int32_t count,
                       const bool shown[4], const Color colors[4], bool abs_lat,
                       const GraphView& view, Canvas& canvas) {
  PathBuffer buffers[4];
  ColumnReducer paths[4] = {ColumnReducer(buffers[0]), ColumnReducer(buffers[1]),
                            ColumnReducer(buffers[2]), ColumnReducer(buffers[3])};
  int channels[4];
  int shown_count = 0;
  for (int channel = kVertical; channel <= kSpeed; ++channel) {
    if (!shown[channel]) continue;
    channels[shown_count++] = channel;
    paths[channel].MoveTo(0, view.y_origin);
  }
  if (shown_count == 0) return;
  std::int32_t i = first;
  while (true) {
    const Sample& s = store.slots[i];
    const std::int64_t dt = std::int64_t{s.time} - view.view_start_time;
    const float x = static_cast<float>(static_cast<double>(dt) * view.time_scale);
    const int column = TruncToPixel(x);
    for (int k = 0; k < shown_count; ++k) {
      const int channel = channels[k];
      const float y = static_cast<float>(view.y_origin - PlottedTerm(s, channel, abs_lat));
      paths[channel].LineTo(column, TruncToPixel(y));
    }
    ++i;
    if (x > kImageWidth || i >= count) break;
  }
  for (int k = 0; k < shown_count; ++k) {
    const int channel = channels[k];
    paths[channel].Finish();
    canvas.SetPenColor(colors[channel]);
    buffers[channel].Replay(canvas);
  }
}

void DrawHorizontal(Canvas& canvas, int y) {
  canvas.MoveTo(0, y);
  canvas.LineTo(kImageWidth, y);
}

std::string TimeDistanceCaption(std::int32_t time, float distance, NumberStyle style) {
  const std::int64_t secs = TruncToInt64(static_cast<double>(static_cast<float>(time)) / 1000);
  return FormatText("Time %2d:%2d:%2d   Estimated Distance %4.1f ",
                    {static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                     static_cast<long long>(secs % 60), distance},
                    style);
}

}  // namespace

float TimeScaleFor(int time_scale_position) {
  const float exponent = -static_cast<float>(time_scale_position) / 10;
  return static_cast<float>(std::pow(1.5, static_cast<double>(exponent)));
}

GraphResult RenderGraph(const SampleStore& store, const GraphInputs& in, Canvas& canvas,
                        GraphView& view, NumberStyle style, SeriesDrawing drawing) {
  GraphResult result;
  view.y_origin = in.y_position;

  // The slider's range follows the count; a position above it comes down to it.
  const std::int32_t count = store.CountInStore();
  result.time_position_max = count;
  result.time_position = std::clamp<std::int32_t>(in.time_position, 0, count);
  const std::int32_t first = result.time_position;

  canvas.SetBrushColor(in.colors[7]);
  canvas.FillRect(0, 0, kImageWidth, kImageHeight);

  view.view_start_time = store.slots[first].time;
  result.view_start_caption =
      TimeDistanceCaption(view.view_start_time, store.distance[first], style);

  view.time_scale = TimeScaleFor(in.time_scale_position);
  result.time_span_caption =
      FormatText("Time Scale    Graph = %4.2f Seconds",
                 {kImageWidth / static_cast<double>(view.time_scale) / 1000}, style);
  view.g_unit_pixels = kGUnitPixels;

  const std::int64_t origin = view.y_origin;
  canvas.SetPenColor(in.colors[8]);
  for (int n = -20; n <= 20; ++n) DrawHorizontal(canvas, ClampPixel(origin + 30 * n));
  canvas.SetPenColor(kZeroLineColor);
  DrawHorizontal(canvas, ClampPixel(origin));

  const bool shown[4] = {in.show_vert, in.show_lat, in.show_acc, in.show_spd};
  for (int channel = kVertical; channel <= kAcceleration; ++channel) {
    if (!shown[channel]) continue;
    canvas.SetPenColor(in.colors[3 + channel]);
    for (int bound = 0; bound < 2; ++bound) {
      const float limit = static_cast<float>(in.limits[2 * channel + bound]) / 10;
      DrawHorizontal(canvas, TruncToPixel(static_cast<double>(origin) -
                                          static_cast<double>(limit) * kGUnitPixels));
    }
  }

  // The labels go on top of every horizontal line: a negative label's minus sign lies on the row
  // of its own value, where its grid line (or a limit of that value) would wipe it out.
  for (int n = -20; n <= 20; ++n) {
    canvas.PutText(0, ClampPixel(origin - 6 - 30 * n), FormatText("%d", {n}));
  }

  const Color series_colors[4] = {in.colors[0], in.colors[1], in.colors[2], in.colors[6]};
  if (drawing == SeriesDrawing::kReduced) {
    DrawSeriesReduced(store, first, count, shown, series_colors, in.abs_lat, view, canvas);
    return result;
  }
  for (int channel = kVertical; channel <= kSpeed; ++channel) {
    if (!shown[channel]) continue;
    canvas.SetPenColor(series_colors[channel]);
    DrawSeries(store, first, count, channel, in.abs_lat, view, canvas);
  }
  return result;
}

}  // namespace kestrova
