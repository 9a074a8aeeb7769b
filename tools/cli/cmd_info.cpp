// kestrova-cli info REC.ksv [--kph] [--json]: count, duration, ranges and estimated distance.

#include <string>

#include "cli_command.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "report/recording_summary.h"
#include "report_json.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

// Sums up one recording as text or as a JSON object. The store's count is first set to the samples
// really held, then the distances are computed and the summary is built from that same store, so
// the order of these steps decides what the figures cover. Both output forms are made from the one
// summary.
const OptionSpec kJsonOption = {"--json", "", "print the same facts as one JSON object"};

// Initialised before the two texts below that insert it, so the number of channels in the help
// follows kChannelCount.
const std::string kChannelsWord = CountWord(kChannelCount);
const std::string kSummary = "samples, duration, the ranges of the " + kChannelsWord +
                             " channels and the estimated distance";
const std::string kDetails =
    "Prints the number of samples, the time from the first to the last, the " + kChannelsWord +
    " range lines of the listing and the estimated distance up to the last sample, in feet "
    "(metres with --kph). A file that ends before the samples it announces is used as far as it "
    "goes: info says how many it held and bases every figure on those.";

const CommandSyntax kSyntax = {
    .name = "info",
    .operands = "REC.ksv",
    .summary = kSummary,
    .details = kDetails,
    .options = {&kKphOption, &kJsonOption},
    .examples = {"kestrova-cli info ride.ksv", "kestrova-cli info ride.ksv --kph --json"},
};

int RunInfo(const ParsedArgs& parsed, LoadedRecording& recording) {
  SampleStore& store = *recording.store;
  // Every figure comes from the samples the file really held.
  store.count = SamplesHeld(recording.result);
  const bool mph = SpeedsInMph(parsed);
  ComputeDistance(store, mph);
  RecordingSummary summary = SummarizeRecording(store, mph);
  // Taken from the load result because the store's own count was overwritten above; the summary
  // can then tell both numbers.
  summary.announced_count = recording.result.count;
  return PrintToStdout(parsed.Has(kJsonOption) ? SummaryJson(summary) : SummaryText(summary));
}

const bool kRegistered = RegisterOnRecording(kSyntax, RunInfo);

}  // namespace
}  // namespace kestrova::cli
