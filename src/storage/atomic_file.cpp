/*
 * Writes an output file so that its old contents stay until the new ones are complete. Open
 * refuses unsuitable targets and creates a temporary beside the target, Write gathers bytes in a
 * buffer, and Commit flushes, closes and renames the temporary over the target. Character devices
 * and pipes are written in place instead, which an empty temporary path marks. The first error is
 * kept and turns later writes into no-ops until Commit reports it. An object destroyed without a
 * successful Commit removes its temporary.
 */
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include "text/format.h"
#include "text/io_chunk.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestrova {
namespace {

namespace fs = std::filesystem;

std::string SystemReason(int error_number) {
  return std::generic_category().message(error_number);
}

// Plain file-descriptor calls, so that every failure comes back with the system's reason.
#ifdef _WIN32
int OpenNew(const fs::path& path) {
  // Exclusive creation fails on an existing name rather than opening someone else's file; binary
  // mode keeps newlines from being translated.
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int OpenExisting(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_BINARY);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  // The call returns an int, so a piece is capped at 2^30 bytes to keep the count positive. The
  // caller loops: 3 GiB goes out in at least three calls.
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
  // Neither creates nor truncates: this is for devices and pipes that already exist.
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}
long WriteSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}
int CloseFd(int fd) {
  return ::close(fd);
}
#endif

class DescriptorFile final : public WritableFile {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}
  ~DescriptorFile() override {
    if (fd_ >= 0) CloseFd(fd_);
  }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  // Returns an empty string on success, otherwise the reason. The system may take only part of the
  // bytes, so the loop advances by what was taken.
  std::string Write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const long written = WriteSome(fd_, data, left);
      // A signal that interrupts the call before it wrote anything is no failure; the same bytes
      // are tried again.
      if (written < 0 && errno == EINTR) continue;
      // Zero also ends the loop, which would otherwise spin without progress; errno has a meaning
      // only for a negative result.
      if (written <= 0) return written < 0 ? SystemReason(errno) : "the system wrote nothing";
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    return {};
  }
  std::string Close() override {
    const int fd = fd_;
    // Cleared before closing, so that the destructor cannot close the number again after another
    // file has received it.
    fd_ = -1;
    return CloseFd(fd) == 0 ? std::string() : SystemReason(errno);
  }

 private:
  int fd_;
};

class PortableSystem final : public AtomicFileSystem {
 public:
  std::unique_ptr<WritableFile> CreateTemporary(const fs::path& temporary, const fs::path&,
                                                bool& name_taken,
                                                std::string& error) const override {
    const int fd = OpenNew(temporary);
    if (fd >= 0) return std::make_unique<DescriptorFile>(fd);
    // Tells the caller that another name may work; any other failure ends its attempts.
    name_taken = errno == EEXIST;
    error = SystemReason(errno);
    return nullptr;
  }
  std::unique_ptr<WritableFile> OpenInPlace(const fs::path& path,
                                            std::string& error) const override {
    const int fd = OpenExisting(path);
    if (fd >= 0) return std::make_unique<DescriptorFile>(fd);
    error = SystemReason(errno);
    return nullptr;
  }
  std::string Replace(const fs::path& temporary, const fs::path& target) const override {
    std::error_code code;
    // A replaced file keeps its permissions.
    const fs::file_status status = fs::status(target, code);
    // Done before the rename, so that the new contents do not first appear under the target's name
    // with the temporary's own permissions.
    if (!code && fs::exists(status)) fs::permissions(temporary, status.permissions(), code);
    fs::rename(temporary, target, code);
    return code ? code.message() : std::string();
  }
  void Remove(const fs::path& temporary) const override {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
};

}  // namespace

AtomicFileSystem::Found AtomicFileSystem::Look(const fs::path& path, std::size_t most,
                                               std::string& contents) const {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(path, code);
  // Tested before the error code, which may also be set when nothing is there. A link whose target
  // is missing does exist itself and goes on to kOther.
  if (status.type() == fs::file_type::not_found) return Found::kNothing;
  if (code || !fs::is_regular_file(fs::status(path, code)) || code) return Found::kOther;
  std::ifstream in(path, std::ios::binary);
  contents.assign(most, '\0');
  in.read(contents.data(), static_cast<std::streamsize>(most));
  // Reaching the end early sets the fail and eof bits but not bad. With `most` 16 and a file of 5
  // bytes, contents shrinks to 5.
  if (in.bad()) return Found::kOther;
  contents.resize(static_cast<std::size_t>(in.gcount()));
  return Found::kFile;
}

namespace {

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

// Compares the files themselves, not their spelling, so a link or a relative path to an input
// matches too. A comparison that fails counts as no match.
bool IsOneOf(const fs::path& target, const std::vector<fs::path>& inputs) {
  for (const fs::path& input : inputs) {
    std::error_code ignored;
    if (fs::equivalent(target, input, ignored)) return true;
  }
  return false;
}

}  // namespace

const AtomicFileSystem& PortableFileSystem() {
  static const PortableSystem system;
  return system;
}

AtomicFile::AtomicFile(const AtomicFileSystem& system, std::unique_ptr<WritableFile> file,
                       fs::path temporary, fs::path target)
    : system_(system),
      file_(std::move(file)),
      temporary_(std::move(temporary)),
      target_(std::move(target)) {
  buffer_.reserve(kIoChunkBytes);
}

AtomicFile::~AtomicFile() {
  Discard();
}

std::unique_ptr<AtomicFile> AtomicFile::Open(const fs::path& path, std::string& error,
                                             const AtomicFileSystem& system,
                                             const std::vector<fs::path>& inputs) {
  std::error_code code;
  fs::path target = path;
  const fs::file_status link = fs::symlink_status(target, code);
  // A missing target is the normal case for a new file, not an error.
  if (code && code != std::errc::no_such_file_or_directory) {
    error = code.message();
    return nullptr;
  }
  const fs::file_status status = fs::status(target, code);
  const bool exists = fs::exists(status);
  // Refused here because the target could not be resolved below, and a rename onto the link would
  // replace the link itself.
  if (fs::is_symlink(link) && !exists) {
    error = "is a symbolic link to a file that does not exist";
    return nullptr;
  }
  if (exists && IsOneOf(target, inputs)) {
    error = "is one of the inputs; name another output";
    return nullptr;
  }
  // Renaming over a device or pipe would put a regular file in its place, so it is opened
  // directly. Bytes written to it cannot be taken back by Discard.
  if (exists && (fs::is_character_file(status) || fs::is_fifo(status))) {
    std::unique_ptr<WritableFile> file = system.OpenInPlace(target, error);
    if (!file) return nullptr;
    return std::unique_ptr<AtomicFile>(new AtomicFile(system, std::move(file), {}, target));
  }
  if (fs::is_directory(status)) {
    error = "is a directory; name a file to write";
    return nullptr;
  }
  if (exists && !fs::is_regular_file(status)) {
    error = std::string("is ") + KindName(status.type()) + ", not a file to write";
    return nullptr;
  }
  if (fs::is_symlink(link)) {
    // The file the link names is replaced, and the link stays as it is.
    target = fs::canonical(target, code);
    if (code) {
      error = code.message();
      return nullptr;
    }
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path temporary = target;
    // The temporary lies in the target's own directory, which keeps the rename within one file
    // system. The mask keeps the number non-negative: out.csv may become out.csv.1234.writing.
    temporary += FormatText(".%d.writing", {static_cast<long long>(random() & 0x7FFFFFFF)});
    bool name_taken = false;
    std::unique_ptr<WritableFile> file =
        system.CreateTemporary(temporary, target, name_taken, error);
    if (file) {
      return std::unique_ptr<AtomicFile>(
          new AtomicFile(system, std::move(file), std::move(temporary), target));
    }
    // Only a taken name is worth another of the 16 tries; `error` already holds the reason.
    if (!name_taken) return nullptr;
  }
  error = "no free name for a temporary file beside it";
  return nullptr;
}

void AtomicFile::Write(std::string_view bytes) {
  if (!error_.empty()) return;
  if (buffer_.size() + bytes.size() <= kIoChunkBytes) {
    buffer_.append(bytes);
    return;
  }
  // A large piece goes out from where it lies, after what was buffered before it.
  if (WriteAll(buffer_) && bytes.size() >= kIoChunkBytes) {
    WriteAll(bytes);
  } else if (error_.empty()) {
    // The piece starts the emptied buffer. With 10 bytes of room left and a piece of 20, the old
    // buffer goes out and the 20 wait here.
    buffer_.assign(bytes);
  }
}

bool AtomicFile::WriteAll(std::string_view bytes) {
  if (error_.empty() && !bytes.empty()) error_ = file_->Write(bytes);
  // The same data pointer means the buffer itself was passed; it is emptied even after a failure,
  // since nothing is written after an error.
  if (bytes.data() == buffer_.data()) buffer_.clear();
  return error_.empty();
}

bool AtomicFile::Commit(std::string& error) {
  if (!file_) {
    error = "already committed";
    return false;
  }
  WriteAll(buffer_);
  // The file is closed even after a failed write, and before the rename, because closing can still
  // report a lost write. The earlier error wins over this one.
  const std::string closed = file_->Close();
  file_.reset();
  if (error_.empty()) error_ = closed;
  if (error_.empty() && !temporary_.empty()) {
    error_ = system_.Replace(temporary_, target_);
    // The temporary's name no longer exists after the rename; clearing it leaves Discard nothing
    // to remove.
    if (error_.empty()) temporary_.clear();
  }
  if (error_.empty()) return true;
  error = error_;
  Discard();
  return false;
}

void AtomicFile::Discard() {
  // Closing comes first because Windows does not normally delete a file that is still open.
  file_.reset();  // closes it
  if (!temporary_.empty()) {
    system_.Remove(temporary_);
    temporary_.clear();
  }
}

// Either step can fail, and both put their reason in result.error; a failed Open returns before
// anything is written.
SaveResult WriteFileAtomically(const fs::path& path, std::string_view bytes,
                               const AtomicFileSystem& system) {
  SaveResult result;
  std::unique_ptr<AtomicFile> file = AtomicFile::Open(path, result.error, system);
  if (!file) return result;
  file->Write(bytes);
  result.ok = file->Commit(result.error);
  return result;
}

}  // namespace kestrova
