#pragma once
// What tells a ride page of Kestrova's from any other file, and from one of its pages that the
// user has edited since: a last line of its own after the page, with the CRC-32 of every byte
// before it. The writer adds it and the reader checks it with the same constant; no text of the
// page itself is read for it, so the page may change its words freely.

#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::string_view kRidePageStampStart = "<!-- Kestrova ride page, CRC-32 ";
inline constexpr std::string_view kRidePageStampEnd = " -->\n";

// The page with its stamp as its last line.
std::string StampRidePage(std::string html);

enum class RidePageStamp {
  kNone,     // no stamp: someone else's page, or one of Kestrova's from before the stamp
  kIntact,   // Kestrova's, as it wrote it
  kChanged,  // Kestrova's, edited since (notes added, say)
};
RidePageStamp ReadRidePageStamp(std::string_view text);

}  // namespace kestrova
