#pragma once
// The ride report as one self-contained HTML page that a rider can open or send: the figures as a
// table, one column per recording, and the picture embedded as a data: PNG. It loads nothing from
// anywhere: no network, no other file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_render.h"
#include "ride_report_text.h"

namespace kestrova::cli {

// RFC 4648 base64 with padding.
std::string Base64(const std::vector<std::uint8_t>& bytes);

// `text` with &, <, >, " and ' as character references.
std::string HtmlEscape(std::string_view text);

// The page for `rides` (at least one); `png` is the picture of `width` x `height` pixels that
// RenderRidePicture drew with `inputs`.
std::string RidePageHtml(const std::vector<RideColumn>& rides, const GraphInputs& inputs,
                         const std::vector<std::uint8_t>& png, int width, int height);

}  // namespace kestrova::cli
