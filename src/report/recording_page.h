#pragma once
// The ride page of one recording, as the window writes it: the same page that
// `kestrova-cli report --html` writes for that recording with the same limits and speed unit.

#include <string>
#include <string_view>
#include <vector>

#include "channels/channels.h"
#include "recording/sample_store.h"
#include "text/kept_names.h"

namespace kestrova {

// The page of the store's samples (slots 0 .. count - 1, their distance series computed for
// `mph`) with `limits` (tenths of a G, as the window's up-downs hold them), the speeds read as mph
// or km/h, and the name of the file the recording came from ("" for none).
std::string RecordingPageHtml(const SampleStore& store, const PerChannel<ChannelLimits>& limits,
                              bool mph, std::string_view file_name);

// A ride of the window's Compare: its samples (distance series computed for the page's unit) and
// the name of the file it came from.
struct ComparedRide {
  const SampleStore* store = nullptr;
  std::string file_name;  // "" for the ride in the store that came from no file
  std::string load_note;  // what reading its file found when it was not whole, else ""
};

// The page of several rides (at least one) lined up as `kestrova-cli report` lines them up: the
// page that command writes for those files with the same limits and speed unit.
std::string ComparedRidesPageHtml(const std::vector<ComparedRide>& rides,
                                  const PerChannel<ChannelLimits>& limits, bool mph);

// The name (without ".html") of the page that compares rides of these file names ("" for one
// from no file): "monday + tuesday compared", the names' stems in order; past kMaxNamedRides the
// rest are counted ("a + b + c + d + 2 more compared"). A single ride's page is named by its
// file's stem alone, which no compared page's name is.
inline constexpr std::size_t kMaxNamedRides = 4;
std::string ComparedPageName(const std::vector<std::string>& file_names);

// Whether `text` is a ride page that Kestrova wrote (the window or kestrova-cli, of any version):
// the page's own head, footer and data. A page of the same name is replaced only when it is one.
bool IsKestrovaRidePage(std::string_view text);

}  // namespace kestrova
