// kestrova-cli listing REC.ksv: the lines the "Show" button puts into the side list.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli_command.h"
#include "graph/listing.h"
#include "load_recording.h"

namespace kestrova::cli {
namespace {

int RunListing(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kestrova-cli listing REC.ksv\n");
    return kExitUsage;
  }
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(args[0], *store); status != kExitOk) return status;
  ListLines ebox;
  ShowListing(*store, ebox);
  std::string line;
  for (std::size_t i = 0; i < ebox.size(); ++i) {
    line = ebox.Line(i);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitBadInput;
}

const bool kRegistered =
    Register({"listing", "REC.ksv",
              "print the range lines and one line per sample, as \"Show\" lists them", RunListing});

}  // namespace
}  // namespace kestrova::cli
