#pragma once
// One stored sample as the stream sends it: one JSON object, keys in a fixed order, as
// PlotJuggler's JSON parser and other receivers read it:
// {"timestamp":T,"speed":S,"vertical_g":V,"lateral_g":L,"acceleration_g":A}
// T is the sample's stored milliseconds / 1000 with exactly three decimals; the values are the
// stored floats as the shortest text that reads back as the same float (as `info` and the CSV
// write them), and `null` for a value JSON cannot hold (not a number, infinite).

#include <string>

#include "recording/sample_store.h"

namespace kestrova {

// Room enough for any sample's datagram.
inline constexpr std::size_t kLiveDatagramMaxBytes = 192;

std::string LiveDatagram(const Sample& sample);
// The same text written into `out` (cleared first), reusing its room: the recording loop's path.
void WriteLiveDatagram(const Sample& sample, std::string& out);

}  // namespace kestrova
