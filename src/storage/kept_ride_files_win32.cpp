#include "storage/kept_ride_files_win32.h"

#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file.h"
#include "text/kept_names.h"
#include "win32/system_reason.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

std::string Reason(DWORD error) {
  return win32::SystemReasonUtf8(error);
}

// A journal opened with no sharing: no other program (another Kestrova among them) can open it
// while this one holds it.
class JournalFileWin32 final : public JournalFile {
 public:
  explicit JournalFileWin32(HANDLE file) : file_(file) {}

  std::string Append(std::span<const std::uint8_t> bytes) override {
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr)) {
      return Reason(GetLastError());
    }
    return written == bytes.size() ? std::string() : Reason(ERROR_DISK_FULL);
  }

  std::string FlushToDisk() override {
    return FlushFileBuffers(file_.get()) ? std::string() : Reason(GetLastError());
  }

 private:
  win32::UniqueFile file_;
};

}  // namespace

std::filesystem::path KeptRidesFolder() {
  wchar_t* local = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) {
    folder = std::filesystem::path(local) / kOwnFolderName / kKeptRidesFolderName;
  }
  CoTaskMemFree(local);
  return folder;
}

RideDateTime KeptRidePlatformWin32::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return RideDateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::unique_ptr<JournalFile> KeptRidePlatformWin32::CreateJournal(const std::filesystem::path& path,
                                                                  std::string& error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason(GetLastError());
    return nullptr;
  }
  return std::make_unique<JournalFileWin32>(file);
}

std::optional<JournalReading> KeptRidePlatformWin32::ReadLeftJournal(
    const std::filesystem::path& path, SampleStore& store) {
  // No sharing: a journal that a running Kestrova writes cannot be opened, and is left to it.
  win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  // No more than a journal of a full store can take, whatever the file's size: a byte past it
  // tells the reader that more was there.
  std::string bytes;
  std::vector<char> buffer(1 << 20);
  DWORD got = 0;
  while (bytes.size() <= kJournalMostBytes &&
         ReadFile(file.get(), buffer.data(), DWORD(buffer.size()), &got, nullptr) && got > 0) {
    bytes.append(buffer.data(), std::min<std::size_t>(got, kJournalMostBytes + 1 - bytes.size()));
  }
  std::istringstream in(std::move(bytes));
  return ReadJournal(in, store);
}

std::string KeptRidePlatformWin32::WriteKeptRide(const std::filesystem::path& path,
                                                 const SampleStore& store) {
  const SaveResult saved = SaveRecordingFile(path, store, Win32FileSystem(), RecordingSlots(store));
  return saved.error;
}

void KeptRidePlatformWin32::RemoveLeftTemporary(const std::filesystem::path& path) {
  // A temporary file is written unshared (atomic_file_system_win32.cpp): while its writer runs,
  // the removal fails with a sharing violation and the file stays.
  DeleteFileW(path.c_str());
}

}  // namespace kestrova
