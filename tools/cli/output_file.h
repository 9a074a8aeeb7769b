#pragma once
// How kestrova-cli writes its outputs: every file through the one atomic writer (AtomicFile,
// storage/atomic_file.h: a temporary file beside the target, which replaces it only once complete;
// never over an input or a non-regular file), and standard output with its failures reported.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/atomic_file.h"

namespace kestrova::cli {

// Opens `path`, lets `produce` write to it and commits it. On any failure prints
// "kestrova-cli COMMAND: cannot write PATH: REASON" to stderr and returns kExitBadInput;
// `produce` may return another non-zero exit status to abandon the output (it prints its own
// message). kExitOk when the output is in place.
int WriteOutput(std::string_view command, const std::string& path,
                const std::vector<std::string>& inputs,
                const std::function<int(AtomicFile&)>& produce);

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
