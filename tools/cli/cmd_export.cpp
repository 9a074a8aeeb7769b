// kestrova-cli export REC.ksv --csv OUT.csv [--kph]: the samples and their distances as CSV.

#include <memory>

#include "cli_command.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "recording_report.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

const CommandSyntax kSyntax = {
    .name = "export",
    .operands = "REC.ksv",
    .summary =
        "write the samples as CSV: time_ms,vertical_g,lateral_g,acceleration_g,speed,"
        "distance",
    .details =
        "One line per sample with each value as stored ('.' as the decimal separator) "
        "and the estimated distance from the first sample, feet or metres (--kph). "
        "OUT.csv is replaced only once it is completely written; it may not be REC.ksv.",
    .options = {{"--csv", "OUT.csv", "the file to write", true}, kKphOption},
    .examples = {"kestrova-cli export ride.ksv --csv ride.csv"},
};

int RunExport(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (auto status = ParseArgs(kSyntax, args, parsed)) return *status;
  const std::string& rec = parsed.operands[0];
  return WriteOutput(kSyntax.name, *parsed.Value("--csv"), {rec}, [&](OutputFile& out) {
    auto store = std::make_unique<SampleStore>();
    if (int status = LoadRecordingForCli(kSyntax.name, rec, *store); status != kExitOk) {
      return status;
    }
    ComputeDistance(*store, !parsed.Has("--kph"));
    WriteSamplesCsv(*store, 0, store->count, [&](std::string_view text) { out.Write(text); });
    return kExitOk;
  });
}

const bool kRegistered = Register({&kSyntax, RunExport});

}  // namespace
}  // namespace kestrova::cli
