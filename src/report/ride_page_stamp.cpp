/*
 * Appends a checksum line to a finished page and, on reading, recomputes it over the text before
 * that line to tell an untouched page from an edited one.
 */
#include "report/ride_page_stamp.h"

#include "text/checksum.h"
#include "text/format.h"

namespace kestrova {

std::string StampRidePage(std::string html) {
  const std::uint32_t crc = Crc32(html);
  html += kRidePageStampStart;
  html += HexText(crc, 8);
  html += kRidePageStampEnd;
  return html;
}

RidePageStamp ReadRidePageStamp(std::string_view text) {
  if (!text.ends_with(kRidePageStampEnd)) return RidePageStamp::kNone;
  const std::size_t start = text.rfind(kRidePageStampStart);
  constexpr std::size_t kDigits = 8;
  // The last start marker must lie exactly one stamp length before the end, so a digit count other
  // than eight means no stamp.
  if (start == std::string_view::npos ||
      start + kRidePageStampStart.size() + kDigits + kRidePageStampEnd.size() != text.size()) {
    return RidePageStamp::kNone;
  }
  const std::string_view digits = text.substr(start + kRidePageStampStart.size(), kDigits);
  return digits == HexText(Crc32(text.substr(0, start)), kDigits) ? RidePageStamp::kIntact
                                                                  : RidePageStamp::kChanged;
}

}  // namespace kestrova
