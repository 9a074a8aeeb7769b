/*
 * Writes output files so that a failure can't damage what was there. OutputFile::Open decides
 * between writing in place and writing to a temporary beside the target, Write gathers bytes in a
 * buffer that WriteAll sends out, and Commit flushes, closes and renames, in that order. The first
 * failure is kept in error_, which turns later writes into no-ops until Commit reports it. An
 * empty temporary_ means that there is nothing to rename or remove. WriteOutput runs the whole
 * sequence for a command; text for stdout takes a separate path through PrintToStdout.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "cli_command.h"
#include "text/format.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestrova::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferBytes = 1 << 20;

std::string SystemReason(int error_number) {
  return std::generic_category().message(error_number);
}

// Plain file-descriptor calls, so that every failure comes back with the system's reason.
#ifdef _WIN32
int OpenNew(const fs::path& path) {
  // _O_EXCL makes an existing name fail with EEXIST, on which the retry in Open depends. _O_BINARY
  // keeps line ends and PNG bytes from being translated.
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int OpenExisting(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_BINARY);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  // _write takes an unsigned count and returns an int, so a piece is capped at 1 GiB; the loop in
  // WriteAll sends the rest.
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return _write(fd, data, chunk);
}
int CloseFd(int fd) {
  return _close(fd);
}
#else
int OpenNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int OpenExisting(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}
int CloseFd(int fd) {
  return ::close(fd);
}
#endif

// What kind of thing a non-regular file is, for the message that refuses it.
const char* KindName(fs::file_type type) {
  switch (type) {
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

bool IsOneOf(const fs::path& target, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    std::error_code ignored;
    // Compares the files themselves, not the spelling, so "./ride.ksv" or a hard link to ride.ksv
    // counts as the same file. An input that can't be examined counts as different.
    if (fs::equivalent(target, input, ignored)) return true;
  }
  return false;
}

}  // namespace

OutputFile::OutputFile(int fd, fs::path temporary, fs::path target)
    : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
  // Write never lets the buffer grow past this size, so appending doesn't reallocate.
  buffer_.reserve(kBufferBytes);
}

OutputFile::~OutputFile() {
  Discard();
}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path,
                                             const std::vector<std::string>& inputs,
                                             std::string& error) {
  std::error_code code;
  fs::path target = path;
  const fs::file_status link = fs::symlink_status(target, code);
  // A missing file is the normal case of a new output, so that error alone is let through.
  if (code && code != std::errc::no_such_file_or_directory) {
    error = SystemReason(code.value());
    return nullptr;
  }
  // status follows a link while symlink_status looks at the link itself; a link whose target
  // doesn't exist is therefore one that `link` knows and `status` doesn't.
  const fs::file_status status = fs::status(target, code);
  const bool exists = fs::exists(status);
  if (fs::is_symlink(link) && !exists) {
    error = "is a symbolic link to a file that does not exist";
    return nullptr;
  }
  if (exists && IsOneOf(target, inputs)) {
    error = "is one of the inputs; name another output";
    return nullptr;
  }
  if (exists && (fs::is_character_file(status) || fs::is_fifo(status))) {
    const int fd = OpenExisting(target);
    if (fd < 0) {
      error = SystemReason(errno);
      return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(fd, {}, target));
  }
  if (fs::is_directory(status)) {
    error = "is a directory; name a file to write";
    return nullptr;
  }
  if (exists && !fs::is_regular_file(status)) {
    error = std::string("is ") + KindName(status.type()) + ", not a file to write";
    return nullptr;
  }
  // Resolved before the temporary is named, so that it lies in the real file's directory. A rename
  // replaces a file in one step only within one file system.
  if (fs::is_symlink(link)) {
    // The file the link names is replaced, and the link stays as it is.
    target = fs::canonical(target, code);
    if (code) {
      error = code.message();
      return nullptr;
    }
  }
  std::random_device random;
  // Each attempt takes a new random name such as "rides.html.12345.writing". Only a name already
  // taken is worth another try; any other error would come back and ends the search.
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path temporary = target;
    temporary += FormatText(".%d.writing", {static_cast<long long>(random() & 0x7FFFFFFF)});
    const int fd = OpenNew(temporary);
    if (fd >= 0) {
      // A replaced file keeps its permissions.
      if (exists) fs::permissions(temporary, status.permissions(), code);
      return std::unique_ptr<OutputFile>(new OutputFile(fd, std::move(temporary), target));
    }
    if (errno != EEXIST) {
      error = SystemReason(errno);
      return nullptr;
    }
  }
  error = "no free name for a temporary file beside it";
  return nullptr;
}

// With 600 KiB buffered, another 600 KiB exceed the 1024 that fit: the buffer is written out and
// the new piece takes its place. A piece of 1024 KiB or more is written directly instead of being
// copied.
void OutputFile::Write(std::string_view bytes) {
  if (!error_.empty()) return;
  if (buffer_.size() + bytes.size() <= kBufferBytes) {
    buffer_.append(bytes);
    return;
  }
  // A large piece goes out from where it lies, after what was buffered before it.
  if (WriteAll(buffer_) && bytes.size() >= kBufferBytes) {
    WriteAll(bytes);
  } else if (error_.empty()) {
    buffer_.assign(bytes);
  }
}

bool OutputFile::Flush() {
  return WriteAll(buffer_);
}

bool OutputFile::WriteAll(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && error_.empty()) {
    const long written = WriteSome(fd_, data, left);
    // A signal may interrupt the call before it wrote anything, which is no failure. A result of 0
    // does count as one, or the loop would never end.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? SystemReason(errno) : "the system wrote nothing";
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // True when the bytes were the buffer itself. It may be cleared only now, since `bytes` points
  // into it; after a failure its contents are dropped as well.
  if (bytes.data() == buffer_.data()) buffer_.clear();
  return error_.empty();
}

bool OutputFile::Commit(std::string& error) {
  Flush();
  const int fd = fd_;
  // Forgotten before closing, so that Discard can't close the descriptor a second time. Close is
  // checked because some file systems report a failed write only there.
  fd_ = -1;
  if (CloseFd(fd) != 0 && error_.empty()) error_ = SystemReason(errno);
  if (error_.empty() && !temporary_.empty()) {
    std::error_code code;
    fs::rename(temporary_, target_, code);
    if (code) {
      error_ = code.message();
    } else {
      // The temporary's name is gone after the rename; clearing it leaves the destructor nothing
      // to remove.
      temporary_.clear();
    }
  }
  if (error_.empty()) return true;
  error = error_;
  Discard();
  return false;
}

void OutputFile::Discard() {
  // Closes first, since Windows won't remove a file that is open. A target written in place has no
  // temporary, so nothing is removed.
  if (fd_ >= 0) CloseFd(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    temporary_.clear();
  }
}

int WriteOutput(std::string_view command, const std::string& path,
                const std::vector<std::string>& inputs,
                const std::function<int(OutputFile&)>& produce) {
  std::string error;
  std::unique_ptr<OutputFile> out = OutputFile::Open(path, inputs, error);
  if (out) {
    // Returning destroys `out`, and its destructor discards the unfinished output.
    if (const int status = produce(*out); status != kExitOk) return status;
    if (out->Commit(error)) return kExitOk;
  }
  std::fprintf(stderr, "kestrova-cli %.*s: cannot write %s: %s\n", static_cast<int>(command.size()),
               command.data(), path.c_str(), error.c_str());
  return kExitBadInput;
}

int PrintToStdout(std::string_view text) {
  // Keeps a reason left by some earlier call out of the message.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // ferror also remembers failed writes from before this call, such as those of StdoutText::Flush,
  // which doesn't check its own.
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return kExitOk;
  std::fprintf(stderr, "kestrova-cli: cannot write to standard output: %s\n",
               SystemReason(errno).c_str());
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
