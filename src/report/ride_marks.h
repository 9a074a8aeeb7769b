#pragma once
// The ride report's picture: the recordings overlaid as RenderRides draws them, with the first
// recording's airtime moments shaded behind the lines and its peaks marked and labelled.

#include <cstdint>
#include <span>

#include "graph/canvas.h"
#include "graph/graph_render.h"
#include "graph/ride_overlay.h"
#include "report/ride_report.h"

namespace kestrova {

struct RideMarksStyle {
  Color airtime_shade = 0xF5E6D2;  // a pale blue behind the lines
  Color marker = 0x000000;
};

// Draws `rides` (at least one; `report` is the first one's) with `inputs` into a picture of
// `frame`'s size and time scale; the view is left in `view`. Airtime moments are the runs of the
// first recording's samples below the threshold, each shaded from its first sample's time to the
// time of the sample after its last.
GraphResult RenderRidePicture(std::span<const OverlaidRide> rides, const RideReport& report,
                              const GraphInputs& inputs, Canvas& canvas, GraphView& view,
                              const GraphFrame& frame = {}, const RideMarksStyle& style = {});

}  // namespace kestrova
