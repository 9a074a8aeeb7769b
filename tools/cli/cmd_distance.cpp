// kestrova-cli distance REC.ksv [--kph]: the distance series, entries 0 .. count, one per line.

#include <cstdio>
#include <memory>
#include <sstream>

#include "cli_command.h"
#include "file_args.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "recording_report.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage = "REC.ksv [--kph]";

int RunDistance(const std::vector<std::string>& args) {
  FileArgs parsed;
  if (!ParseCommandArgs("distance", kUsage, args, 1, {"--kph"}, {}, parsed)) return kExitUsage;
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(parsed.files[0], *store); status != kExitOk) return status;
  ComputeDistance(*store, !parsed.Has("--kph"));
  std::ostringstream text;
  WriteDistanceSeries(text, *store);
  return PrintToStdout(text.str());
}

const bool kRegistered =
    Register({"distance", kUsage,
              "print the estimated distance at each slot 0 .. count (feet, or metres with --kph), "
              "exact to the 32-bit float",
              RunDistance});

}  // namespace
}  // namespace kestrova::cli
