#pragma once
// The acceptance check on the ride page: one small chart per axis as inline SVG (no script), the
// duration of an event on a logarithmic scale from 0.2 to 60 s against its level in G, the limit
// curves of both sides, each ride's worst event at each level as a point in the ride's colour,
// red where it lies beyond the curve; with the line that says where the limits come from.

#include <string>
#include <vector>

#include "graph/graph_render.h"
#include "report/ride_page_data.h"

namespace kestrova {

inline constexpr double kChartShortestS = 0.2;
inline constexpr double kChartLongestS = 60;
inline constexpr const char* kBeyondColor = "#d00000";

// The page's acceptance section; "" when no ride was checked.
std::string AcceptanceSectionHtml(const std::vector<AnalysedRide>& rides,
                                  const GraphInputs& inputs);

}  // namespace kestrova
