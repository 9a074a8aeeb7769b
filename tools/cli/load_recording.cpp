#include "load_recording.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli_command.h"
#include "text/utf8_path.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kestrova::cli {

namespace {

// The store's 24 MB are fresh, untouched pages; asked for as huge pages they fault in a dozen
// times instead of six thousand, which on a virtual machine is a third of reading a recording.
void AdviseHugePages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
  constexpr std::uintptr_t kPage = 4096;
  const std::uintptr_t begin =
      (reinterpret_cast<std::uintptr_t>(memory) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kPage - 1);
  // The first whole page, as an offset into the buffer.
  char* first_page =
      static_cast<char*>(memory) + (begin - reinterpret_cast<std::uintptr_t>(memory));
  if (end > begin) madvise(first_page, end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::string WhyUnreadable(const std::string& path) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), code);
  if (std::filesystem::is_directory(status)) return "is a directory, not a file";
  // A device (/dev/zero, NUL, a serial port) would be read for ever, or as no file holds it.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_fifo(status)) {
    return "is not a regular file";
  }
  std::FILE* file = OpenFile(PathFromUtf8(path), "rb");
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
  AdviseHugePages(store.slots.get(), kStoreSlots * sizeof(Sample));
  AdviseHugePages(store.distance.get(), kStoreSlots * sizeof(float));
  const LoadResult loaded = LoadRecordingFile(PathFromUtf8(path), store);
  if (result != nullptr) *result = loaded;
  if (loaded.outcome == LoadOutcome::kShort) {
    std::fprintf(stderr, "kestrova-cli %.*s: warning: %s: %s\n", name_length, command.data(),
                 path.c_str(), DescribeLoad(loaded).c_str());
    // Every command works on the samples the file holds, never on zeros in their place.
    if (SamplesHeld(loaded) < loaded.count) EndAtWholeSamples(store, SamplesHeld(loaded));
  }
  if (CountTaken(loaded.outcome)) return kExitOk;
  std::fprintf(stderr, "kestrova-cli %.*s: %s is not a recording: %s\n", name_length,
               command.data(), path.c_str(), DescribeLoad(loaded).c_str());
  return kExitBadInput;
}

int LoadRecording(const CommandSyntax& syntax, const std::string& path, LoadedRecording& into) {
  return LoadRecordingForCli(syntax.name, path, *into.store, &into.result);
}

bool RegisterOnRecording(const CommandSyntax& syntax, RecordingCommandFn run) {
  auto open_and_run = [&syntax, run](const ParsedArgs& parsed) {
    LoadedRecording recording;
    const int status = LoadRecording(syntax, parsed.operands[0], recording);
    return status == kExitOk ? run(parsed, recording) : status;
  };
  return Register({&syntax, open_and_run});
}

std::int32_t SamplesHeld(const LoadResult& result) {
  if (!CountTaken(result.outcome)) return 0;
  // The division drops a record cut off in the middle: with 20-byte records, 2050 bytes would make
  // 102 samples. The count caps the result, since the reading covers records 0 .. count, one more
  // than the count.
  const std::uint64_t whole_records = result.record_bytes / kSampleRecordBytes;
  return whole_records < static_cast<std::uint64_t>(result.count)
             ? static_cast<std::int32_t>(whole_records)
             : result.count;
}

}  // namespace kestrova::cli
