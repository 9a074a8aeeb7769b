#pragma once
// The ride page of one recording, as the window writes it: the same page that
// `kestrova-cli report --html` writes for that recording with the same limits and speed unit.

#include <string>
#include <string_view>

#include "channels/channels.h"
#include "recording/sample_store.h"
#include "text/kept_names.h"

namespace kestrova {

// The page of the store's samples (slots 0 .. count - 1, their distance series computed for
// `mph`) with `limits` (tenths of a G, as the window's up-downs hold them), the speeds read as mph
// or km/h, and the name of the file the recording came from ("" for none).
std::string RecordingPageHtml(const SampleStore& store, const PerChannel<ChannelLimits>& limits,
                              bool mph, std::string_view file_name);

// Whether `text` is a ride page that Kestrova wrote (the window or kestrova-cli, of any version):
// the page's own head, footer and data. A page of the same name is replaced only when it is one.
bool IsKestrovaRidePage(std::string_view text);

}  // namespace kestrova
