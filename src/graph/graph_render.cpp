#include "graph/graph_render.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "graph/column_reducer.h"
#include "graph/pixel_coords.h"

namespace kestrova {

namespace {

constexpr Color kZeroLineColor = 0x000000;

// The pixels of `channel`'s value in `s` above the zero line, as its series plots it.
double PlottedTerm(const Sample& s, Channel channel, bool abs_lat) {
  float value = ChannelValue(s, channel);
  if (channel == kLateral && abs_lat) value = std::fabs(value);
  return static_cast<double>(value) * kGUnitPixels / kChannels[channel].per_grid_line;
}

// Plots one series, one line per slot, from `first` on until a point lies beyond the right edge or
// the samples end; the first slot is always plotted, even when it is the pending slot.
void DrawSeries(const SampleStore& store, std::int32_t first, std::int32_t count, Channel channel,
                bool abs_lat, const GraphView& view, int width, Canvas& path) {
  path.MoveTo(0, view.y_origin);
  std::int32_t i = first;
  while (true) {
    const Sample& s = store.slots[i];
    const std::int64_t dt = std::int64_t{s.time} - view.view_start_time;
    const float x = static_cast<float>(static_cast<double>(dt) * view.time_scale);
    const float y = static_cast<float>(view.y_origin - PlottedTerm(s, channel, abs_lat));
    path.LineTo(TruncToPixel(x), TruncToPixel(y));
    ++i;
    if (x > width || i >= count) break;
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

// A reducer in front of each buffer.
template <std::size_t... kIndex>
std::array<ColumnReducer, sizeof...(kIndex)> ReducersOver(PerChannel<PathBuffer>& buffers,
                                                          std::index_sequence<kIndex...>) {
  return {ColumnReducer(buffers[kIndex])...};
}

// All shown series in one pass: a sample's x and the stop rule are the same for every series, and
// the samples are read once instead of once per series. The calls reaching the canvas are those
// of drawing the series one after the other.
void DrawSeriesReduced(const SampleStore& store, std::int32_t first, std::int32_t count,
                       const PerChannel<bool>& shown, const PerChannel<Color>& colors, bool abs_lat,
                       const GraphView& view, int width, Canvas& canvas,
                       bool from_zero_line = true) {
  PerChannel<PathBuffer> buffers;
  auto paths = ReducersOver(buffers, std::make_index_sequence<kChannelCount>());
  PerChannel<Channel> channels{};
  int shown_count = 0;
  for (Channel channel : kAllChannels) {
    if (!shown[channel]) continue;
    channels[shown_count++] = channel;
    if (from_zero_line) paths[channel].MoveTo(0, view.y_origin);
  }
  if (shown_count == 0) return;
  std::int32_t i = first;
  while (true) {
    const Sample& s = store.slots[i];
    const std::int64_t dt = std::int64_t{s.time} - view.view_start_time;
    const float x = static_cast<float>(static_cast<double>(dt) * view.time_scale);
    const int column = TruncToPixel(x);
    for (int k = 0; k < shown_count; ++k) {
      const Channel channel = channels[k];
      const float y = static_cast<float>(view.y_origin - PlottedTerm(s, channel, abs_lat));
      if (from_zero_line || i > first) {
        paths[channel].LineTo(column, TruncToPixel(y));
      } else {
        paths[channel].MoveTo(column, TruncToPixel(y));
      }
    }
    ++i;
    if (x > width || i >= count) break;
  }
  for (int k = 0; k < shown_count; ++k) {
    const Channel channel = channels[k];
    paths[channel].Finish();
    canvas.SetPenColor(colors[channel]);
    buffers[channel].Replay(canvas);
  }
}

void DrawHorizontal(Canvas& canvas, int width, int y) {
  canvas.MoveTo(0, y);
  canvas.LineTo(width, y);
}

std::string TimeDistanceCaption(std::int32_t time, float distance, NumberStyle style) {
  const std::int64_t secs = TruncToInt64(static_cast<double>(static_cast<float>(time)) / 1000);
  return FormatText("Time %2d:%2d:%2d   Estimated Distance %4.1f ",
                    {static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                     static_cast<long long>(secs % 60), distance},
                    style);
}

}  // namespace

PerChannel<Color> SeriesColors(const GraphInputs& in) {
  PerChannel<Color> colors{};
  for (Channel c : kAllChannels) colors[c] = in.SeriesColor(c);
  return colors;
}

void DrawSeriesOver(const SampleStore& store, std::int32_t first, const GraphInputs& in,
                    const PerChannel<Color>& colors, const GraphView& view, int width,
                    Canvas& canvas) {
  const std::int32_t count = store.CountInStore();
  DrawSeriesReduced(store, std::clamp(first, std::int32_t{0}, count), count, in.shown, colors,
                    in.abs_lat, view, width, canvas, /*from_zero_line=*/false);
}

float TimeScaleFor(int time_scale_position) {
  const float exponent = -static_cast<float>(time_scale_position) / 10;
  return static_cast<float>(std::pow(1.5, static_cast<double>(exponent)));
}

GraphResult RenderGraph(const SampleStore& store, const GraphInputs& in, Canvas& canvas,
                        GraphView& view, NumberStyle style, SeriesDrawing drawing,
                        const GraphFrame& frame) {
  const int width = frame.width;
  GraphResult result;
  view.y_origin = in.y_position;

  // The slider's range follows the count; a position above it comes down to it.
  const std::int32_t count = store.CountInStore();
  result.time_position_max = count;
  result.time_position = std::clamp<std::int32_t>(in.time_position, 0, count);
  const std::int32_t first = result.time_position;

  canvas.SetBrushColor(in.colors[kBackgroundColor]);
  canvas.FillRect(0, 0, width, frame.height);

  view.view_start_time = store.slots[first].time;
  result.view_start_caption =
      TimeDistanceCaption(view.view_start_time, store.distance[first], style);

  view.time_scale = frame.time_scale > 0 ? frame.time_scale : TimeScaleFor(in.time_scale_position);
  result.time_span_caption =
      FormatText("Time Scale    Graph = %4.2f Seconds",
                 {width / static_cast<double>(view.time_scale) / 1000}, style);
  view.g_unit_pixels = kGUnitPixels;

  const std::int64_t origin = view.y_origin;
  canvas.SetPenColor(in.colors[kGridColor]);
  // One line per G, 20 each way, more when a taller picture shows more.
  const std::int64_t lines = std::max<std::int64_t>(
      {20, (frame.height - origin) / kGUnitPixels + 1, origin / kGUnitPixels + 1});
  for (std::int64_t n = -lines; n <= lines; ++n) {
    DrawHorizontal(canvas, width, ClampPixel(origin + kGUnitPixels * n));
  }
  canvas.SetPenColor(kZeroLineColor);
  DrawHorizontal(canvas, width, ClampPixel(origin));

  for (Channel channel : kAllChannels) {
    if (!in.shown[channel] || !kChannels[channel].HasLimits()) continue;
    canvas.SetPenColor(in.LimitColor(channel));
    for (std::int16_t tenths : {in.limits[channel].max, in.limits[channel].min}) {
      const float limit = LimitValue(tenths);
      DrawHorizontal(
          canvas, width,
          TruncToPixel(static_cast<double>(origin) - static_cast<double>(limit) * kGUnitPixels));
    }
  }

  // The labels go on top of every horizontal line: a negative label's minus sign lies on the row
  // of its own value, where its grid line (or a limit of that value) would wipe it out.
  for (std::int64_t n = -lines; n <= lines; ++n) {
    canvas.PutText(0, ClampPixel(origin - 6 - kGUnitPixels * n), FormatText("%d", {n}));
  }

  if (drawing == SeriesDrawing::kReduced) {
    DrawSeriesReduced(store, first, count, in.shown, SeriesColors(in), in.abs_lat, view, width,
                      canvas);
    return result;
  }
  for (Channel channel : kAllChannels) {
    if (!in.shown[channel]) continue;
    canvas.SetPenColor(in.SeriesColor(channel));
    DrawSeries(store, first, count, channel, in.abs_lat, view, width, canvas);
  }
  return result;
}

}  // namespace kestrova
