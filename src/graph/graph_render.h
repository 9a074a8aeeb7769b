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

// How the series reach the canvas: reduced to at most four points per pixel column (the same
// pixels, bounded work), or one line per sample.
enum class SeriesDrawing { kReduced, kEverySample };

GraphResult RenderGraph(const SampleStore& store, const GraphInputs& inputs, Canvas& canvas,
                        GraphView& view, NumberStyle style = {},
                        SeriesDrawing drawing = SeriesDrawing::kReduced);

// The time scale (pixels per millisecond) for a time-scale slider position: 1.5 to the power
// -(position / 10), as 32-bit floats.
float TimeScaleFor(int time_scale_position);

}  // namespace kestrova
