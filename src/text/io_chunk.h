#pragma once
// The size of one piece of file input or output: what a reader asks for at once, and how much
// text a writer gathers before it hands it on.

#include <cstddef>

namespace kestrova {

inline constexpr std::size_t kIoChunkBytes = std::size_t{1} << 20;

}  // namespace kestrova
