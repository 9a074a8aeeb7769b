#include "recording/snapshot_files_win32.h"

#include <vector>

#include "win32/system_reason.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

std::string FullPath(const std::string& name) {
  const DWORD needed = GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return name;
  std::vector<char> path(needed);
  const DWORD length = GetFullPathNameA(name.c_str(), needed, path.data(), nullptr);
  return length > 0 && length < needed ? std::string(path.data(), length) : name;
}

}  // namespace

std::optional<SnapshotFiles::Failure> SnapshotFilesWin32::Write(
    const std::string& name, std::span<const std::uint8_t> bytes) {
  DWORD error = ERROR_SUCCESS;
  {
    win32::UniqueFile file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      // Taken before anything else can call the system, since resolving the path sets it again.
      error = GetLastError();
      return Failure{FullPath(name), win32::SystemReason(error)};
    }
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      error = GetLastError();
    } else if (written != bytes.size()) {
      error = ERROR_HANDLE_DISK_FULL;
    }
  }
  if (error == ERROR_SUCCESS) return std::nullopt;
  DeleteFileA(name.c_str());  // no half snapshot is left behind
  return Failure{FullPath(name), win32::SystemReason(error)};
}

}  // namespace kestrova
