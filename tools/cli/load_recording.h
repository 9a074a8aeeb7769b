#pragma once
// Reads a recording file for a subcommand the way the window's Load does: the file's count and
// records 0 .. count into a store that starts all zero. A file that ends early is used as far as
// it goes, with a warning; one that is no recording at all is an error.

#include <cstdio>
#include <string>

#include "cli_command.h"
#include "storage/recording_file.h"

namespace kestrova::cli {

// kExitOk when the store holds the recording (complete or short), else kExitBadInput after a
// message on stderr.
inline int LoadRecordingForCli(const std::string& path, SampleStore& store) {
  const LoadResult result = LoadRecordingFile(path, store);
  if (result.outcome == LoadOutcome::kShort) {
    std::fprintf(stderr, "kestrova-cli: warning: %s: %s\n", path.c_str(),
                 DescribeLoad(result).c_str());
  }
  if (CountTaken(result.outcome)) return kExitOk;
  std::fprintf(stderr, "kestrova-cli: %s: not a recording: %s\n", path.c_str(),
               DescribeLoad(result).c_str());
  return kExitBadInput;
}

}  // namespace kestrova::cli
