#pragma once
// The graph redraw: paints the whole picture from scratch onto a canvas, leaves the view state
// behind for the cursor readout and the navigation, and returns the two captions and the
// time-position slider's new range.
//
// The window calls it with its controls' current values, then shows the two captions, sets the
// time-position slider's maximum and position from the result (the position moves only when the
// count fell below it; Windows sends no change notification when the program sets a position, so
// the window redraws once more itself when it moved), sets its client area to 850 x 610 and
// repaints the graph image.

#include <cstdint>
#include <string>

#include "graph/canvas.h"
#include "recording/sample_store.h"
#include "text/format.h"

namespace kestrova {

enum Channel { kVertical = 0, kLateral = 1, kAcceleration = 2, kSpeed = 3 };

struct GraphInputs {
  int time_scale_position = 150;  // time scale, 0 .. 200
  int time_position = 0;          // index of the first slot shown
  int y_position = 320;           // pixel row of the zero line
  bool show_vert = true, show_lat = true, show_acc = false, show_spd = false;
  bool abs_lat = false;
  // Upper and lower limit of vertical, lateral, acceleration, in tenths of a G.
  std::int16_t limits[6] = {49, -20, 19, -19, 20, -20};
  // Series vert, lat, acc; limit lines vert, lat, acc; speed series;
  // background; grid lines.
  Color colors[9] = {0x000080, 0x808000, 0x008080, 0x0000FF, 0x00FF00,
                     0x00FFFF, 0xA00000, 0xFFFFFF, 0xC0C0C0};
};

// What the graph is drawn with when nothing is set; the window's controls start at these values.
inline constexpr GraphInputs kDefaultGraphInputs{};

// The view state the last redraw left behind; the values before the first redraw are the
// defaults.
struct GraphView {
  float time_scale = 1.0f;           // pixels per millisecond
  std::int32_t y_origin = 320;       // pixel row of the zero line
  std::int32_t view_start_time = 0;  // milliseconds at column 0
  float g_unit_pixels = 30;          // pixels per G
};

struct GraphResult {
  std::string view_start_caption;  // time and estimated distance at the left edge of the view
  std::string time_span_caption;   // time span of the graph's width
  std::int32_t time_position_max = 0;
  std::int32_t time_position = 0;  // the position, lowered to the count when it was above
};

// The picture's size and time scale. The window's picture is 640 x 480 with the time scale of its
// slider; kestrova-cli's plot may ask for another size and for a time scale of its own (a whole
// recording fitted into the width).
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
// `view` as given (its start time lined up with the first recording's) and `colors` for vertical,
// lateral, acceleration and speed, up to the first point beyond `width`. Each path starts at its
// first point, not at the zero line.
void DrawSeriesOver(const SampleStore& store, std::int32_t first, const GraphInputs& inputs,
                    const Color colors[4], const GraphView& view, int width, Canvas& canvas);

// The time scale (pixels per millisecond) for a time-scale slider position: 1.5 to the power
// -(position / 10), as 32-bit floats.
float TimeScaleFor(int time_scale_position);

}  // namespace kestrova
