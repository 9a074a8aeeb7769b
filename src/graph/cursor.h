#pragma once
// What the mouse does on the graph image: the cursor readout (OnGraphMouseMove) and the
// right-click navigation (OnGraphMouseDown). Both turn a pixel back into a time with the view state
// the last redraw left.

#include <cstdint>
#include <optional>
#include <string>

#include "graph/graph_render.h"
#include "recording/sample_store.h"
#include "text/format.h"

namespace kestrova {

// The cursor readout's text for the mouse at (x, y) of the image: "%2d:%2d:%2d   ,%3.1f " with the
// recording time under the cursor and the value in grid units (G, or tens of speed units).
std::string CursorReadout(const GraphView& view, int x, int y, NumberStyle style = {});

// The time in whole milliseconds at column x, with the readout's 32-bit float steps.
std::int64_t ClickedTime(const GraphView& view, int x);

enum class MouseButton { kLeft, kRight, kMiddle };

// The time-position slider's position a click at column x asks for: for the right button, the last
// sample whose time lies before the clicked time (0 when none); nothing for any other button. The
// window sets the position (the slider keeps it within 0 .. its maximum) and redraws when it
// changed.
std::optional<std::int32_t> NavigationTarget(const SampleStore& store, const GraphView& view,
                                             MouseButton button, int x);

}  // namespace kestrova
