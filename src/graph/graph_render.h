#pragma once
// The graph redraw: paints the whole picture from scratch onto a canvas from the graph's inputs,
// leaves the view state behind for the cursor readout and the navigation, and returns the two
// captions and the time-position slider's new range. The position it returns is the one drawn: the
// input's, lowered to the sample count when it was above it.

#include <array>
#include <cstdint>
#include <string>

#include "channels/channels.h"
#include "graph/canvas.h"
#include "recording/sample_store.h"
#include "text/format.h"

namespace kestrova {

// Pixels per G on the graph: the grid's spacing, and per grid line of every channel.
inline constexpr int kGUnitPixels = 30;

using GraphColors = std::array<Color, kGraphColorCount>;

// Each channel's series and limit colours from the channel table, then the background and grid.
constexpr GraphColors DefaultGraphColors() {
  GraphColors colors{};
  for (Channel c : kAllChannels) {
    colors[kChannels[c].series_color] = kChannels[c].default_series_color;
    if (kChannels[c].HasLimits())
      colors[kChannels[c].limit_color] = kChannels[c].default_limit_color;
  }
  colors[kBackgroundColor] = 0xFFFFFF;
  colors[kGridColor] = 0xC0C0C0;
  return colors;
}

struct GraphInputs {
  int time_scale_position = 150;  // time scale, 0 .. 200
  int time_position = 0;          // index of the first slot shown
  int y_position = 320;           // pixel row of the zero line
  PerChannel<bool> shown = DefaultShown();
  bool abs_lat = false;  // lateral G plotted as its absolute value
  // In tenths of a G; used for the channels with limits.
  PerChannel<ChannelLimits> limits = DefaultLimits();
  GraphColors colors = DefaultGraphColors();

  Color SeriesColor(Channel c) const { return colors[kChannels[c].series_color]; }
  Color LimitColor(Channel c) const { return colors[kChannels[c].limit_color]; }
};

// What the graph is drawn with when nothing is set; the window's controls start at these values.
inline constexpr GraphInputs kDefaultGraphInputs{};

// The view state the last redraw left behind; the values before the first redraw are the
// defaults.
struct GraphView {
  float time_scale = 1.0f;             // pixels per millisecond
  std::int32_t y_origin = 320;         // pixel row of the zero line
  std::int32_t view_start_time = 0;    // milliseconds at column 0
  float g_unit_pixels = kGUnitPixels;  // pixels per G
};

struct GraphResult {
  std::string view_start_caption;  // time and estimated distance at the left edge of the view
  std::string time_span_caption;   // time span of the graph's width
  std::int32_t time_position_max = 0;
  std::int32_t time_position = 0;  // the position, lowered to the count when it was above
};

// The picture's size and time scale: by default 640 x 480 at the time scale of the inputs' slider
// position; any other size, and a time scale of its own (pixels per millisecond), may be asked
// for.
struct GraphFrame {
  int width = kGraphWidth;
  int height = kGraphHeight;
  float time_scale = 0;  // pixels per millisecond; 0 takes the slider's (TimeScaleFor)
};

// How the series reach the canvas: reduced to at most four points per pixel column (the same
// pixels, bounded work), or one line per sample.
enum class SeriesDrawing { kReduced, kEverySample };

GraphResult RenderGraph(const SampleStore& store, const GraphInputs& inputs, Canvas& canvas,
                        GraphView& view, NumberStyle style = {},
                        SeriesDrawing drawing = SeriesDrawing::kReduced,
                        const GraphFrame& frame = {});

// The shown series of another recording over a picture RenderGraph drew: from slot `first` on, with
// `view` as given (its start time lined up with the first recording's) and `colors` by channel, up
// to the first point beyond `width`. Each path starts at its first point, not at the zero line.
void DrawSeriesOver(const SampleStore& store, std::int32_t first, const GraphInputs& inputs,
                    const PerChannel<Color>& colors, const GraphView& view, int width,
                    Canvas& canvas);

// The time scale (pixels per millisecond) for a time-scale slider position: 1.5 to the power
// -(position / 10), as 32-bit floats.
float TimeScaleFor(int time_scale_position);

}  // namespace kestrova
