#pragma once
// The one way kestrova-cli writes a file. A regular file (or one that does not exist yet) is
// written to a temporary file beside it, which replaces it only once everything was written,
// flushed and closed: a failure leaves the old file as it was and no temporary behind. A
// symbolic link is followed and the file it names is replaced, so the link stays a link. A
// pipe or a character device (/dev/stdout, /dev/null) is written in place, never replaced; any
// other kind of file (a directory, a block device) is refused. An output that is one of the
// command's inputs is refused before anything is written.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::cli {

class OutputFile {
 public:
  // Checks `path` against `inputs` and opens it (or its temporary file) for writing. nullptr
  // when it cannot be written, with `error` saying why ("is a directory", "is one of the
  // inputs", the system's reason).
  static std::unique_ptr<OutputFile> Open(const std::string& path,
                                          const std::vector<std::string>& inputs,
                                          std::string& error);
  ~OutputFile();  // removes the temporary file unless Commit succeeded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffered; after the first failed write the rest is dropped and Commit reports the failure.
  void Write(std::string_view bytes);
  void Write(const void* data, std::size_t size) {
    Write(std::string_view(static_cast<const char*>(data), size));
  }
  // Writes what is buffered, closes, and puts the file in place. False, with `error` set to the
  // system's reason, when any step failed; then nothing new is left behind.
  bool Commit(std::string& error);

 private:
  OutputFile(int fd, std::filesystem::path temporary, std::filesystem::path target);
  bool Flush();
  bool WriteAll(std::string_view bytes);  // writes it all or records the failure
  void Discard();

  int fd_ = -1;
  std::filesystem::path temporary_;  // empty when writing in place
  std::filesystem::path target_;
  std::string buffer_;
  std::string error_;  // the first failure's reason
};

// Opens `path`, lets `produce` write to it and commits it. On any failure prints
// "kestrova-cli COMMAND: cannot write PATH: REASON" to stderr and returns kExitBadInput;
// `produce` may return another non-zero exit status to abandon the output (it prints its own
// message). kExitOk when the output is in place.
int WriteOutput(std::string_view command, const std::string& path,
                const std::vector<std::string>& inputs,
                const std::function<int(OutputFile&)>& produce);

// Writes `text` to stdout and flushes it: kExitOk, or kExitBadInput after a message with the
// system's reason when it, or anything written before it, could not be written (a closed pipe,
// a full disk).
int PrintToStdout(std::string_view text);

// Collects text for stdout and writes it in large pieces, for outputs of a million lines.
class StdoutText {
 public:
  std::string& buffer() { return buffer_; }  // append here, then call Written()
  void Written() {
    if (buffer_.size() >= kChunkBytes) Flush();
  }
  int Finish();  // writes the rest: PrintToStdout's status

 private:
  static constexpr std::size_t kChunkBytes = 1 << 20;
  void Flush();
  std::string buffer_;
};

}  // namespace kestrova::cli
