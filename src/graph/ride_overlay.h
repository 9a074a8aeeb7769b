#pragma once
// Several recordings of a ride in one picture: the first as the graph draws it alone, the others'
// series over it in lighter shades of the same colours, lined up in time, and a legend naming each
// recording. One recording gives exactly the graph's own picture.

#include <cstdint>
#include <span>
#include <string>

#include "graph/canvas.h"
#include "graph/graph_render.h"
#include "recording/sample_store.h"

namespace kestrova {

struct OverlaidRide {
  const SampleStore* store = nullptr;
  // The moment of this recording (ms) that lines up with the other recordings' align_ms.
  std::int32_t align_ms = 0;
  std::string name;  // for the legend
};

// `color` for the recording at `index` of the picture: itself for the first, then ever closer to
// white.
Color RideShade(Color color, int index);

// The slot from which a recording is drawn for a view starting at `start_ms`: the last sample at
// or before it (so the line enters from the left edge), 0 when none is.
std::int32_t FirstSlotFor(const SampleStore& store, std::int64_t start_ms);

// Draws `rides` (at least one) with the controls' values in `inputs` into a picture of `frame`'s
// size and time scale; the view and the captions are those of the first recording.
GraphResult RenderRides(std::span<const OverlaidRide> rides, const GraphInputs& inputs,
                        Canvas& canvas, GraphView& view, const GraphFrame& frame = {});

}  // namespace kestrova
