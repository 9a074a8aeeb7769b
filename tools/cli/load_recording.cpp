#include "load_recording.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli_command.h"

namespace kestrova::cli {

std::string WhyUnreadable(const std::string& path) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) return "is a directory, not a file";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::generic_category().message(errno);
  std::fclose(file);
  return "";
}

int LoadRecordingForCli(std::string_view command, const std::string& path, SampleStore& store,
                        LoadResult* result) {
  const int name_length = static_cast<int>(command.size());
  if (const std::string why = WhyUnreadable(path); !why.empty()) {
    std::fprintf(stderr, "kestrova-cli %.*s: cannot read %s: %s\n", name_length, command.data(),
                 path.c_str(), why.c_str());
    return kExitBadInput;
  }
  const LoadResult loaded = LoadRecordingFile(path, store);
  if (result != nullptr) *result = loaded;
  if (loaded.outcome == LoadOutcome::kShort) {
    std::fprintf(stderr, "kestrova-cli %.*s: warning: %s: %s\n", name_length, command.data(),
                 path.c_str(), DescribeLoad(loaded).c_str());
  }
  if (CountTaken(loaded.outcome)) return kExitOk;
  std::fprintf(stderr, "kestrova-cli %.*s: %s is not a recording: %s\n", name_length,
               command.data(), path.c_str(), DescribeLoad(loaded).c_str());
  return kExitBadInput;
}

std::int32_t SamplesHeld(const LoadResult& result) {
  if (!CountTaken(result.outcome)) return 0;
  const std::uint64_t whole_records = result.record_bytes / kSampleRecordBytes;
  return whole_records < static_cast<std::uint64_t>(result.count)
             ? static_cast<std::int32_t>(whole_records)
             : result.count;
}

}  // namespace kestrova::cli
