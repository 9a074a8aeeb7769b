#include "storage/recording_file_win32.h"

#include <vector>

#include "win32/wide_paths.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

DWORD WriteAll(HANDLE file, const SampleStore& store) {
  DWORD error = ERROR_SUCCESS;
  ForEachRecordingChunk(store, [&](std::span<const std::uint8_t> chunk) {
    DWORD written = 0;
    if (!WriteFile(file, chunk.data(), DWORD(chunk.size()), &written, nullptr)) {
      error = GetLastError();
    } else if (written != chunk.size()) {
      error = ERROR_DISK_FULL;
    }
    return error == ERROR_SUCCESS;
  });
  return error;
}

// Creates a file of a new name beside the whole path `full` (its folder, "~ksv" and a number), for
// writing alone; `temporary` gets its name, in the form that takes any length. GetTempFileNameW takes no folder longer than MAX_PATH - 14 (and Wine's
// writes past its buffer for one).
win32::UniqueFile CreateTemporaryBeside(const std::wstring& full, std::wstring& temporary) {
  const std::wstring stem = win32::FolderOf(full) + L"\\~ksv";
  DWORD error = ERROR_SUCCESS;
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    temporary = win32::LongPathForm(stem + std::to_wstring((GetTickCount() + attempt) % 100000) +
                                    L".tmp");
    win32::UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return file;
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  temporary.clear();
  SetLastError(error);
  return win32::UniqueFile();
}

}  // namespace

DWORD SaveRecordingFileWin32(const std::wstring& path, const SampleStore& store) {
  const std::wstring full = win32::FullPath(path);
  if (full.empty()) return GetLastError();
  const std::wstring target = win32::LongPathForm(full);
  // A read-only file is not replaced. Windows refuses the move over it anyway; Wine does not.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return ERROR_ACCESS_DENIED;
  }
  std::wstring temporary;
  DWORD error = ERROR_SUCCESS;
  {
    win32::UniqueFile file = CreateTemporaryBeside(full, temporary);
    if (!file) return GetLastError();
    error = WriteAll(file.get(), store);
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
  }
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) DeleteFileW(temporary.c_str());
  return error;
}

LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store) {
  const std::wstring full = win32::FullPath(path);
  if (full.empty()) return LoadResult{};  // cannot open; the error is the system's
  win32::UniqueFile file(CreateFileW(win32::LongPathForm(full).c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LoadResult{};  // cannot open
  RecordingReader reader(store);
  std::vector<std::uint8_t> buffer(1 << 20);
  while (reader.BytesWanted() > 0) {
    const DWORD want = DWORD(std::min<std::uint64_t>(buffer.size(), reader.BytesWanted()));
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), want, &got, nullptr) || got == 0) break;
    reader.Feed(std::span<const std::uint8_t>(buffer.data(), got));
  }
  return reader.Finish();
}

}  // namespace kestrova
