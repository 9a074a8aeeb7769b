#pragma once
// The software canvas's picture as PNG bytes, for the subcommands that write or embed it.

#include <cstdint>
#include <vector>

#include "graph/software_canvas.h"

namespace kestrova::cli {

// The PNG file image of the canvas; empty when the encoder failed (out of memory).
std::vector<std::uint8_t> EncodePng(const SoftwareCanvas& canvas);

}  // namespace kestrova::cli
