// kestrova-cli export REC.ksv --csv OUT.csv [--kph]: the samples and their distances as CSV.

#include <cstdio>
#include <fstream>
#include <memory>

#include "cli_command.h"
#include "file_args.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "recording_report.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage = "REC.ksv --csv OUT.csv [--kph]";

int RunExport(const std::vector<std::string>& args) {
  FileArgs parsed;
  if (!ParseCommandArgs("export", kUsage, args, 1, {"--kph"}, {"--csv"}, parsed)) return kExitUsage;
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(parsed.files[0], *store); status != kExitOk) return status;
  ComputeDistance(*store, !parsed.Has("--kph"));
  const std::string& csv_path = parsed.options.find("--csv")->second;
  std::ofstream csv(csv_path, std::ios::binary | std::ios::trunc);
  if (csv) WriteSamplesCsv(csv, *store);
  csv.close();
  if (!csv) {
    std::fprintf(stderr, "kestrova-cli export: cannot write %s\n", csv_path.c_str());
    return kExitBadInput;
  }
  return kExitOk;
}

const bool kRegistered =
    Register({"export", kUsage,
              "write the samples as CSV: time_ms,vertical_g,lateral_g,acceleration_g,speed,"
              "distance",
              RunExport});

}  // namespace
}  // namespace kestrova::cli
