#pragma once
// The ride report's picture: the recordings overlaid as RenderRides draws them, with the first
// recording's airtime moments shaded behind the lines, its peaks marked and labelled, and a time
// axis in seconds along the bottom.

#include <cstdint>
#include <span>

#include "graph/canvas.h"
#include "graph/graph_render.h"
#include "graph/ride_overlay.h"
#include "graph/ride_report.h"

namespace kestrova {

// The time-scale slider position (0 .. 200) of the widest view that still shows `duration_ms`
// whole: the smallest span of the picture's width that is not shorter.
int TimeScaleToShow(std::int64_t duration_ms);

struct RideMarksStyle {
  Color airtime_shade = 0xF5E6D2;  // a pale blue behind the lines
  Color marker = 0x000000;
};

// Draws `rides` (at least one; `report` is the first one's) with `inputs`; the view is left in
// `view`. Airtime moments are the runs of the first recording's samples below the threshold,
// each shaded from its first sample's time to the time of the sample after its last.
GraphResult RenderRidePicture(std::span<const OverlaidRide> rides, const RideReport& report,
                              const GraphInputs& inputs, Canvas& canvas, GraphView& view,
                              const RideMarksStyle& style = {});

}  // namespace kestrova
