#include "storage/atomic_file_system_win32.h"

#include <algorithm>

#include "win32/system_reason.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

std::string LastReason() {
  return win32::SystemReasonUtf8(GetLastError());
}

class HandleFile final : public WritableFile {
 public:
  HandleFile(HANDLE file, bool flush) : file_(file), flush_(flush) {}

  std::string Write(std::string_view bytes) override {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const DWORD chunk = left > (1u << 30) ? DWORD{1u << 30} : static_cast<DWORD>(left);
      DWORD written = 0;
      if (!WriteFile(file_.get(), data, chunk, &written, nullptr)) return LastReason();
      if (written == 0) return win32::SystemReasonUtf8(ERROR_DISK_FULL);
      data += written;
      left -= written;
    }
    return {};
  }
  std::string Close() override {
    std::string reason;
    if (flush_ && !FlushFileBuffers(file_.get())) reason = LastReason();
    if (!CloseHandle(file_.release()) && reason.empty()) reason = LastReason();
    return reason;
  }

 private:
  win32::UniqueFile file_;
  bool flush_;  // a file on the disk, not a pipe or device
};

class Win32System final : public AtomicFileSystem {
 public:
  std::unique_ptr<WritableFile> CreateTemporary(const fs::path& temporary, const fs::path& target,
                                                bool& name_taken,
                                                std::string& error) const override {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
      error = win32::SystemReasonUtf8(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return std::make_unique<HandleFile>(file, true);
    const DWORD code = GetLastError();
    name_taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    error = win32::SystemReasonUtf8(code);
    return nullptr;
  }
  std::unique_ptr<WritableFile> OpenInPlace(const fs::path& path,
                                            std::string& error) const override {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return std::make_unique<HandleFile>(file, false);
    error = LastReason();
    return nullptr;
  }
  std::string Replace(const fs::path& temporary, const fs::path& target) const override {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    return LastReason();
  }
  void Remove(const fs::path& temporary) const override { DeleteFileW(temporary.c_str()); }
  // The system's own calls, which take the long form of a path as it comes.
  Found Look(const fs::path& path, std::size_t most, std::string& contents) const override {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD code = GetLastError();
      return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? Found::kNothing
                                                                          : Found::kOther;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Found::kOther;
    win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return Found::kOther;
    contents.clear();
    std::string buffer(1 << 20, '\0');
    DWORD got = 0;
    while (contents.size() < most &&
           ReadFile(file.get(), buffer.data(),
                    DWORD(std::min<std::size_t>(buffer.size(), most - contents.size())), &got,
                    nullptr) &&
           got > 0) {
      contents.append(buffer.data(), got);
    }
    return Found::kFile;
  }
};

}  // namespace

const AtomicFileSystem& Win32FileSystem() {
  static const Win32System system;
  return system;
}

}  // namespace kestrova
