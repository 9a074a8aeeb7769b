// kestrova-cli export REC.ksv --csv OUT.csv [--kph] [--from MS] [--to MS]: the samples and their
// distances as CSV.

#include <cstdint>
#include <string>

#include "cli_command.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "report/recording_summary.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

// Writes the samples of a recording, with their distances, to a CSV file. The time options are
// read and checked first, so a usage error ends the command before the output is begun. The
// recording is then loaded, measured and written inside the callback of WriteOutput, whose result
// becomes the exit status.
const OptionSpec kCsvOption = {"--csv", "OUT.csv", "the file to write", true};
const OptionSpec kFromOption = {"--from", "MS",
                                "only samples from this time on, in milliseconds on the "
                                "recording's clock (the time_ms column), inclusive"};
const OptionSpec kToOption = {"--to", "MS",
                              "only samples up to this time, in milliseconds, inclusive"};

// Defined before kSyntax, which uses it: objects at namespace scope in one source file are
// initialised in the order they are written.
const std::string kSummary = "write the samples as CSV: " + std::string(kSamplesCsvHeader);

const CommandSyntax kSyntax = {
    .name = "export",
    .operands = "REC.ksv",
    .summary = kSummary,
    .details =
        "One line per sample with each value as stored ('.' as the decimal separator) "
        "and the estimated distance from the first sample, feet or metres (--kph). "
        "OUT.csv is replaced only once it is completely written; it may not be REC.ksv.",
    .options = {&kCsvOption, &kKphOption, &kFromOption, &kToOption},
    .examples = {"kestrova-cli export ride.ksv --csv ride.csv",
                 "kestrova-cli export ride.ksv --csv drop.csv --from 61000 --to 75000"},
};

int RunExport(const ParsedArgs& parsed) {
  TimeRange range;
  constexpr long long kMaxTime = INT32_MAX, kMinTime = INT32_MIN;
  if (auto status =
          IntegerOption(kSyntax, parsed, kFromOption, kMinTime, kMaxTime, range.from_ms)) {
    return *status;
  }
  if (auto status = IntegerOption(kSyntax, parsed, kToOption, kMinTime, kMaxTime, range.to_ms)) {
    return *status;
  }
  // Both ends are inclusive, so equal bounds pass: --from 61000 --to 61000 selects the samples
  // stamped exactly 61000.
  if (range.from_ms > range.to_ms) return UsageError(kSyntax, "--from lies after --to");
  const std::string& rec = parsed.operands[0];
  const bool mph = SpeedsInMph(parsed);
  return WriteOutput(kSyntax.name, *parsed.Value(kCsvOption), {rec}, [&](AtomicFile& out) {
    LoadedRecording recording;
    if (int status = LoadRecording(kSyntax, rec, recording); status != kExitOk) return status;
    // Runs over the whole store; the range goes to the writer alone, so with --from 61000 the
    // first line still shows the distance covered since the recording began.
    ComputeDistance(*recording.store, mph);
    WriteSamplesCsv(*recording.store, range, [&](std::string_view text) { out.Write(text); });
    return kExitOk;
  });
}

const bool kRegistered = Register({&kSyntax, RunExport});

}  // namespace
}  // namespace kestrova::cli
