// kestrova-cli listing REC.ksv: the lines the "Show" button puts into the side list.

#include <string>

#include "cli_command.h"
#include "graph/listing.h"
#include "load_recording.h"
#include "output_file.h"

namespace kestrova::cli {
namespace {

const std::string kDetails =
    "The " + CountWord(kChannelCount) + " range lines (" +
    JoinTexts(kChannels, ", ", [](const ChannelInfo& info) { return std::string(info.name); }) +
    ") and then one line per sample, exactly as the window's list shows them.";

const CommandSyntax kSyntax = {
    .name = "listing",
    .operands = "REC.ksv",
    .summary = "print the range lines and one line per sample, as \"Show\" lists them",
    .details = kDetails,
    .examples = {"kestrova-cli listing ride.ksv | head -n 4"},
};

int RunListing(const ParsedArgs&, LoadedRecording& recording) {
  const SampleStore& store = *recording.store;
  // The lines ShowListing would give, written as they are made.
  const ListLines::Ranges ranges = ComputeRanges(store);
  StdoutText out;
  for (Channel channel : kAllChannels) {
    out.buffer() += RangeLine(ranges, channel);
    out.buffer() += '\n';
  }
  for (std::int32_t k = 0; k < store.count; ++k) {
    AppendSampleLine(out.buffer(), store.slots[k]);
    out.buffer() += '\n';
    out.Written();
  }
  return out.Finish();
}

const bool kRegistered = RegisterOnRecording(kSyntax, RunListing);

}  // namespace
}  // namespace kestrova::cli
