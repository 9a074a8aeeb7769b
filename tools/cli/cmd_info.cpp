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
  std::string error;
  if (!ParseFileArgs(args, 1, {"--kph", "--json"}, {}, parsed, error)) {
    std::fprintf(stderr, "kestrova-cli info: %s\nusage: kestrova-cli info %s\n", error.c_str(),
                 kUsage);
    return kExitUsage;
  }
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(parsed.files[0], *store); status != kExitOk) return status;
  const bool mph = !parsed.Has("--kph");
  ComputeDistance(*store, mph);
  const RecordingSummary summary = SummarizeRecording(*store, mph);
  const std::string text = parsed.Has("--json") ? SummaryJson(summary) : SummaryText(summary);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitBadInput;
}

const bool kRegistered =
    Register({"info", kUsage,
              "samples, duration, the ranges of the four channels and the estimated distance "
              "(feet, or metres with --kph)",
              RunInfo});

}  // namespace
}  // namespace kestrova::cli
