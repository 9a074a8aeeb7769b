/*
 * Delivers a command's results to a file or to standard output and turns failed writes into a
 * message on stderr and kExitBadInput. WriteOutput hands an opened AtomicFile to the caller's
 * function and commits it only on kExitOk. StdoutText sends large pieces through Flush, which
 * ignores the outcome, and relies on Finish to report it through PrintToStdout.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli_command.h"
#include "text/utf8_path.h"

namespace kestrova::cli {

int WriteOutput(std::string_view command, const std::string& path,
                const std::vector<std::string>& inputs,
                const std::function<int(AtomicFile&)>& produce) {
  std::string error;
  std::vector<std::filesystem::path> input_paths;
  input_paths.reserve(inputs.size());
  for (const std::string& input : inputs) input_paths.push_back(PathFromUtf8(input));
  std::unique_ptr<AtomicFile> out =
      AtomicFile::Open(PathFromUtf8(path), error, PortableFileSystem(), input_paths);
  if (out) {
    // Returning here skips Commit and the message below, since produce has printed its own.
    if (const int status = produce(*out); status != kExitOk) return status;
    if (out->Commit(error)) return kExitOk;
  }
  std::fprintf(stderr, "kestrova-cli %.*s: cannot write %s: %s\n", static_cast<int>(command.size()),
               command.data(), path.c_str(), error.c_str());
  return kExitBadInput;
}

int PrintToStdout(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The stream's error flag stays set, so ferror also catches a write that failed in an earlier
  // Flush.
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return kExitOk;
  std::fprintf(stderr, "kestrova-cli: cannot write to standard output: %s\n",
               std::generic_category().message(errno).c_str());
  return kExitBadInput;
}

void StdoutText::Flush() {
  std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
  buffer_.clear();
}

int StdoutText::Finish() {
  const int status = PrintToStdout(buffer_);
  buffer_.clear();
  return status;
}

}  // namespace kestrova::cli
