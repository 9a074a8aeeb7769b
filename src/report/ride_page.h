#pragma once
// The ride report as one self-contained HTML page that a rider can open or send: the rides as a
// chart to explore (drawn in the browser by uPlot, which the page carries with its licence), the
// figures as a table, one column per recording. It loads nothing from anywhere: no network, no
// other file. The data goes in through the JSON writer (ride_page_data.h), every text through
// HtmlEscape.

#include <string>
#include <string_view>
#include <vector>

#include "channels/channels.h"
#include "graph/graph_render.h"
#include "report/analysed_ride.h"

namespace kestrova {

// `text` with &, <, >, " and ' as character references, and every byte that is not part of a
// UTF-8 character as U+FFFD (the page is UTF-8).
std::string HtmlEscape(std::string_view text);

// What the page is drawn with: the graph's default colours, the limit lines at `limits`.
GraphInputs PageInputs(const PerChannel<ChannelLimits>& limits);

// The program that writes a page, which its footer names with the version: "Kestrova" (the
// window's Report and Compare) or "kestrova-cli". Nothing else on the page depends on it.
enum class PageWriter { kCommandLine, kWindow };

// The page of the set's rides (at least one), drawn with PageInputs of its limits.
std::string RidePageHtml(const RideSet& set, PageWriter writer);

}  // namespace kestrova
