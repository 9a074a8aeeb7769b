/*
 * Writes a snapshot in a single write call and turns a failure of the system into a full path and
 * a reason. A file that cannot be opened is reported at once; a failed or short write first closes
 * the handle, then deletes the file, then reports.
 */
#include "recording/snapshot_files_win32.h"

#include "win32/system_reason.h"
#include "win32/wide_paths.h"
#include "win32/wide_text.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

// Falls back to the name as given when the system resolves no path, so a failure message still
// names the file.
std::string FullPath(const std::string& name) {
  const std::wstring full = win32::FullPath(win32::WideFromUtf8(name));
  return full.empty() ? name : win32::Utf8FromWide(full);
}

}  // namespace

std::optional<SnapshotFiles::Failure> SnapshotFilesWin32::Write(
    const std::string& name, std::span<const std::uint8_t> bytes) {
  DWORD error = ERROR_SUCCESS;
  const std::wstring wide_name = win32::WideFromUtf8(name);
  {
    win32::UniqueFile file(CreateFileW(wide_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      // Taken before anything else can call the system, since resolving the path sets it again.
      error = GetLastError();
      return Failure{FullPath(name), win32::SystemReasonUtf8(error)};
    }
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      error = GetLastError();
    } else if (written != bytes.size()) {
      // A short write that reports success leaves no error code to fetch, so one is set here.
      error = ERROR_HANDLE_DISK_FULL;
    }
  }
  if (error == ERROR_SUCCESS) return std::nullopt;
  // The handle was opened without sharing, so it has to be closed by the end of the block above
  // before this can delete the file.
  DeleteFileW(wide_name.c_str());  // no half snapshot is left behind
  return Failure{FullPath(name), win32::SystemReasonUtf8(error)};
}

}  // namespace kestrova
