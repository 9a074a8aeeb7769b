// kestrova-cli distance REC.ksv [--kph]: the distance series, entries 0 .. count, one per line.

#include "cli_command.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "report/recording_summary.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

// Fills a recording's distance series and streams it to stdout as text. The recording arrives
// already loaded; the run function computes the series in the chosen unit, then hands the text on
// piece by piece and returns whatever status finishing the output gives.
const CommandSyntax kSyntax = {
    .name = "distance",
    .operands = "REC.ksv",
    .summary = "print the estimated distance at each slot 0 .. count, exact to the 32-bit float",
    .details =
        "One line per entry of the distance series, count + 1 lines: feet, or metres "
        "with --kph. Each value reads back as exactly the float the program computes.",
    .options = {&kKphOption},
    .examples = {"kestrova-cli distance ride.ksv | tail -n 1"},
};

int RunDistance(const ParsedArgs& parsed, LoadedRecording& recording) {
  // Comes first, since the writer below prints the series this call puts into the store.
  ComputeDistance(*recording.store, SpeedsInMph(parsed));
  StdoutText out;
  WriteDistanceSeries(*recording.store, [&](std::string_view text) {
    out.buffer() += text;
    out.Written();
  });
  return out.Finish();
}

const bool kRegistered = RegisterOnRecording(kSyntax, RunDistance);

}  // namespace
}  // namespace kestrova::cli
