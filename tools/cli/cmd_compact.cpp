// kestrova-cli compact IN.ksv OUT.ksv: the "Optimize Data" compaction of a recording, written as
// a full recording file the way Save writes one.

#include <cstdio>
#include <string>

#include "cli_command.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "storage/recording_file.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

const std::string kDetails =
    "Writes OUT.ksv as a full recording file (" + GroupedNumber(kRecordingFileBytes) +
    " bytes) as Save writes one, and prints the sample counts before and after. OUT.ksv is "
    "replaced only once it is completely written; it may not be IN.ksv.";

// details is a view into kDetails, which therefore has to be defined above and live as long as the
// syntax.
const CommandSyntax kSyntax = {
    .name = "compact",
    .operands = "IN.ksv OUT.ksv",
    .min_operands = 2,
    .max_operands = 2,
    .summary =
        "drop the samples inside runs of equal G readings (\"Optimize Data\") into a new "
        "file",
    .details = kDetails,
    .examples = {"kestrova-cli compact ride.ksv ride-compact.ksv"},
};

int RunCompact(const ParsedArgs& parsed) {
  const std::string& in = parsed.operands[0];
  LoadedRecording recording;
  // Bound before loading, so the code relies on LoadRecording filling this same store rather than
  // putting another in its place.
  SampleStore& store = *recording.store;
  std::int32_t before = 0;
  const int status = WriteOutput(kSyntax.name, parsed.operands[1], {in}, [&](AtomicFile& out) {
    // A recording that fails to load ends the callback before a byte goes to out.
    if (int loaded = LoadRecording(kSyntax, in, recording); loaded != kExitOk) return loaded;
    // Taken between loading and compacting, since CompactSamples changes the store in place and
    // the old count would be lost.
    before = store.count;
    CompactSamples(store);
    ForEachRecordingChunk(store, [&](std::span<const std::uint8_t> bytes) {
      out.Write(bytes.data(), bytes.size());
      return true;
    });
    return kExitOk;
  });
  // The counts are printed after a successful write, so a failed run does not report a compaction.
  if (status != kExitOk) return status;
  return PrintToStdout(FormatText("%d samples, %d after compaction\n", {before, store.count}));
}

const bool kRegistered = Register({&kSyntax, RunCompact});

}  // namespace
}  // namespace kestrova::cli
