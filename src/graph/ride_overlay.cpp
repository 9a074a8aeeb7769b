#include "graph/ride_overlay.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>

#include "graph/bitmap_font.h"

namespace kestrova {
namespace {

constexpr int kLegendMargin = 4;
constexpr int kLegendSwatch = 14;           // the length of each series' sample stroke
constexpr std::size_t kLegendNameMax = 40;  // characters of a name; longer ones keep their end

PerChannel<Color> SeriesShades(const GraphInputs& in, int index) {
  PerChannel<Color> colors{};
  for (Channel c : kAllChannels) colors[c] = RideShade(in.SeriesColor(c), index);
  return colors;
}

std::string LegendName(const std::string& name) {
  if (name.size() <= kLegendNameMax) return name;
  return ".." + name.substr(name.size() - (kLegendNameMax - 2));
}

// One row per recording in the top right corner: a short stroke in each shown series' shade, then
// the recording's name, on the background colour.
void DrawLegend(std::span<const OverlaidRide> rides, const GraphInputs& in, int image_width,
                Canvas& canvas) {
  const int series = static_cast<int>(std::count(in.shown.begin(), in.shown.end(), true));
  std::size_t longest = 0;
  for (const OverlaidRide& ride : rides) longest = std::max(longest, LegendName(ride.name).size());
  const int swatches = series * (kLegendSwatch + 2);
  const int width =
      kLegendMargin + swatches + 4 + static_cast<int>(longest) * kFontCellWidth + kLegendMargin;
  const int height = kLegendMargin * 2 + static_cast<int>(rides.size()) * kFontCellHeight;
  const int left = image_width - kLegendMargin - width;
  const int top = kLegendMargin;
  canvas.SetBrushColor(in.colors[kBackgroundColor]);
  canvas.FillRect(left, top, left + width, top + height);
  canvas.SetPenColor(in.colors[kGridColor]);
  canvas.MoveTo(left, top);
  canvas.LineTo(left + width - 1, top);
  canvas.LineTo(left + width - 1, top + height - 1);
  canvas.LineTo(left, top + height - 1);
  canvas.LineTo(left, top);
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const int row = top + kLegendMargin + static_cast<int>(k) * kFontCellHeight;
    const PerChannel<Color> colors = SeriesShades(in, static_cast<int>(k));
    int x = left + kLegendMargin;
    for (Channel channel : kAllChannels) {
      if (!in.shown[channel]) continue;
      canvas.SetPenColor(colors[channel]);
      for (int dy = 5; dy <= 7; ++dy) {  // three pixels thick, to show the shade
        canvas.MoveTo(x, row + dy);
        canvas.LineTo(x + kLegendSwatch, row + dy);
      }
      x += kLegendSwatch + 2;
    }
    canvas.PutText(x + 4, row, LegendName(rides[k].name));
  }
}

}  // namespace

Color RideShade(Color color, int index) {
  if (index <= 0) return color;
  // Each further recording goes 45% of the rest of the way to white.
  double keep = 1.0;
  for (int k = 0; k < index; ++k) keep *= 0.55;
  Color shade = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int part = static_cast<int>((color >> shift) & 0xFF);
    const int lighter = 255 - static_cast<int>(std::floor((255 - part) * keep + 0.5));
    shade |= static_cast<Color>(lighter) << shift;
  }
  return shade;
}

std::int32_t FirstSlotFor(const SampleStore& store, std::int64_t start_ms) {
  const std::int32_t count = store.CountInStore();
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < count && store.slots[i].time <= start_ms; ++i) first = i;
  return first;
}

GraphResult RenderRides(std::span<const OverlaidRide> rides, const GraphInputs& in, Canvas& canvas,
                        GraphView& view, const GraphFrame& frame) {
  const OverlaidRide& lead = rides.front();
  GraphResult result =
      RenderGraph(*lead.store, in, canvas, view, {}, SeriesDrawing::kReduced, frame);
  if (rides.size() == 1) return result;

  // Further recordings are drawn from the last to the second, and the first once more on top, so
  // that each darker line lies over the lighter ones.
  for (std::size_t k = rides.size(); k-- > 0;) {
    const OverlaidRide& ride = rides[k];
    const std::int64_t start =
        std::int64_t{view.view_start_time} - lead.align_ms + std::int64_t{ride.align_ms};
    GraphView ride_view = view;
    ride_view.view_start_time =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(start, INT32_MIN, INT32_MAX));
    const std::int32_t first = k == 0 ? result.time_position : FirstSlotFor(*ride.store, start);
    DrawSeriesOver(*ride.store, first, in, SeriesShades(in, static_cast<int>(k)), ride_view,
                   frame.width, canvas);
  }
  DrawLegend(rides, in, frame.width, canvas);
  return result;
}

}  // namespace kestrova
