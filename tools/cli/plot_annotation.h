#pragma once
// kestrova-cli plot --annotate: the graph picture with a band above it naming the file, the shown
// channels with their colours and units, and the limit lines, and a band below with a time axis
// in seconds. The graph itself is pasted unchanged.

#include <string>

#include "graph/graph_render.h"
#include "graph/software_canvas.h"

namespace kestrova::cli {

struct PlotFacts {
  std::string file_name;
  GraphInputs inputs;  // the channels shown, their colours, the limits
  GraphView view;      // the time scale and the time at the left edge
  bool mph = true;     // the unit the speeds are read in
};

inline constexpr int kAnnotationTopBand = 48;
inline constexpr int kAnnotationBottomBand = 36;

// A picture kAnnotationTopBand + kAnnotationBottomBand rows taller than `graph`.
SoftwareCanvas AnnotatePlot(const SoftwareCanvas& graph, const PlotFacts& facts);

// The step between two labelled ticks of the time axis, in milliseconds: the shortest of 1, 2
// and 5 times a power of ten seconds (and whole minutes beyond a minute) that keeps ticks at
// least `min_pixels` apart at `time_scale` pixels per millisecond.
double TimeTickStep(float time_scale, int min_pixels);

}  // namespace kestrova::cli
