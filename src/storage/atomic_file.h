#pragma once
// The one way the program writes a file: the window's Save, the ride page and every output of
// kestrova-cli. A regular file (or one that does not exist yet) is written to a temporary file
// beside it, which replaces it only on Commit, once everything was written and closed: a failure
// leaves the old file as it was and no temporary behind, and so does an AtomicFile destroyed
// without Commit. A symbolic link is followed and the file it names is replaced, so the link
// stays a link. A pipe or a character device (/dev/stdout, /dev/null) is written in place, never
// replaced; any other kind of file (a directory, a block device) is refused, and so is an output
// that is one of the writer's inputs, before anything is written.
//
// The file calls go through an AtomicFileSystem: PortableFileSystem() uses the C runtime and
// std::filesystem; the Windows build's (atomic_file_system_win32.h) flushes the file to the disk
// and moves it over the target with the system's own calls.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// What a save or a write came to: ok, or the system's reason ("is a directory; name a file to
// write", "Permission denied") for a message that names the file.
struct SaveResult {
  bool ok = false;
  std::string error;  // empty when ok
};

// A file open for writing.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes all of `bytes`: "" when done, else the system's reason.
  virtual std::string Write(std::string_view bytes) = 0;
  // Finishes the file (a temporary one is flushed to where it goes) and closes it: "" or the
  // reason.
  virtual std::string Close() = 0;
};

// The file calls of an atomic write (a port: one portable implementation, one on Win32).
class AtomicFileSystem {
 public:
  virtual ~AtomicFileSystem() = default;
  // Creates `temporary`, which must not exist yet, to replace `target` later. nullptr when it
  // cannot, with `name_taken` set when only the name was in use (then another is tried) and
  // `error` the reason otherwise.
  virtual std::unique_ptr<WritableFile> CreateTemporary(const std::filesystem::path& temporary,
                                                        const std::filesystem::path& target,
                                                        bool& name_taken,
                                                        std::string& error) const = 0;
  // Opens a pipe or device to write into it as it is.
  virtual std::unique_ptr<WritableFile> OpenInPlace(const std::filesystem::path& path,
                                                    std::string& error) const = 0;
  // Puts the closed `temporary` in place of `target`: "" or the reason.
  virtual std::string Replace(const std::filesystem::path& temporary,
                              const std::filesystem::path& target) const = 0;
  virtual void Remove(const std::filesystem::path& temporary) const = 0;

  // What is at `path`, for a name to be chosen: nothing, a regular file (its first `most` bytes
  // read into `contents`, all of them when it is no longer), or anything else (a folder, what
  // cannot be read). The portable one uses std::filesystem and the C++ streams.
  enum class Found { kNothing, kFile, kOther };
  virtual Found Look(const std::filesystem::path& path, std::size_t most,
                     std::string& contents) const;
};

// The C runtime's descriptors and std::filesystem's rename; a replaced file keeps its
// permissions.
const AtomicFileSystem& PortableFileSystem();

class AtomicFile {
 public:
  // Checks `path` against `inputs` and opens it (or its temporary file) for writing. nullptr
  // when it cannot be written, with `error` saying why ("is a directory; name a file to write",
  // "is one of the inputs; name another output", the system's reason).
  static std::unique_ptr<AtomicFile> Open(const std::filesystem::path& path, std::string& error,
                                          const AtomicFileSystem& system = PortableFileSystem(),
                                          const std::vector<std::filesystem::path>& inputs = {});
  ~AtomicFile();  // without a successful Commit: removes the temporary file, replaces nothing
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Buffered; after the first failed write the rest is dropped and Commit reports the failure.
  void Write(std::string_view bytes);
  void Write(const void* data, std::size_t size) {
    Write(std::string_view(static_cast<const char*>(data), size));
  }
  // Writes what is buffered, closes, and puts the file in place. False, with `error` set to the
  // reason, when any step failed; then nothing new is left behind.
  bool Commit(std::string& error);

 private:
  AtomicFile(const AtomicFileSystem& system, std::unique_ptr<WritableFile> file,
             std::filesystem::path temporary, std::filesystem::path target);
  bool WriteAll(std::string_view bytes);  // writes it all or records the failure
  void Discard();

  const AtomicFileSystem& system_;
  std::unique_ptr<WritableFile> file_;
  std::filesystem::path temporary_;  // empty when writing in place
  std::filesystem::path target_;
  std::string buffer_;
  std::string error_;  // the first failure's reason
};

// Writes `bytes` as the whole of the file at `path` through AtomicFile.
SaveResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                               const AtomicFileSystem& system = PortableFileSystem());

}  // namespace kestrova
