// kestrova-cli compact IN.ksv OUT.ksv: the "Optimize Data" compaction of a recording, written as
// a full recording file the way Save writes one.

#include <cstdio>
#include <memory>

#include "cli_command.h"
#include "file_args.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "storage/recording_file.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage = "IN.ksv OUT.ksv";

int RunCompact(const std::vector<std::string>& args) {
  FileArgs parsed;
  if (!ParseCommandArgs("compact", kUsage, args, 2, {}, {}, parsed)) return kExitUsage;
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(parsed.files[0], *store); status != kExitOk) return status;
  const std::int32_t before = store->count;
  CompactSamples(*store);
  const SaveResult saved = SaveRecordingFile(parsed.files[1], *store);
  if (!saved.ok) {
    std::fprintf(stderr, "kestrova-cli compact: cannot write %s: %s\n", parsed.files[1].c_str(),
                 saved.error.c_str());
    return kExitBadInput;
  }
  std::fprintf(stdout, "%d samples, %d after compaction\n", before, store->count);
  return kExitOk;
}

const bool kRegistered = Register(
    {"compact", kUsage,
     "drop the samples inside runs of equal G readings (\"Optimize Data\") into a new file",
     RunCompact});

}  // namespace
}  // namespace kestrova::cli
