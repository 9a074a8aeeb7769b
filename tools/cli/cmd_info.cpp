// kestrova-cli info REC.ksv [--kph] [--json]: count, duration, ranges and estimated distance.

#include <cstdio>
#include <memory>

#include "cli_command.h"
#include "file_args.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "recording_report.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage = "REC.ksv [--kph] [--json]";

int RunInfo(const std::vector<std::string>& args) {
  FileArgs parsed;
  if (!ParseCommandArgs("info", kUsage, args, 1, {"--kph", "--json"}, {}, parsed))
    return kExitUsage;
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(parsed.files[0], *store); status != kExitOk) return status;
  const bool mph = !parsed.Has("--kph");
  ComputeDistance(*store, mph);
  const RecordingSummary summary = SummarizeRecording(*store, mph);
  return PrintToStdout(parsed.Has("--json") ? SummaryJson(summary) : SummaryText(summary));
}

const bool kRegistered =
    Register({"info", kUsage,
              "samples, duration, the ranges of the four channels and the estimated distance "
              "(feet, or metres with --kph)",
              RunInfo});

}  // namespace
}  // namespace kestrova::cli
