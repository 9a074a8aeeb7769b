#include "storage/recording_file_win32.h"

#include <vector>

#include "win32/win32_handles.h"

namespace kestrova {
namespace {

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return path.substr(0, slash + 1);
}

DWORD WriteAll(HANDLE file, const SampleStore& store, std::size_t slots) {
  DWORD error = ERROR_SUCCESS;
  ForEachRecordingChunk(store, [&](std::span<const std::uint8_t> chunk) {
    DWORD written = 0;
    if (!WriteFile(file, chunk.data(), DWORD(chunk.size()), &written, nullptr)) {
      error = GetLastError();
    } else if (written != chunk.size()) {
      error = ERROR_DISK_FULL;
    }
    return error == ERROR_SUCCESS;
  }, slots);
  return error;
}

}  // namespace

DWORD SaveRecordingFileWin32(const std::wstring& path, const SampleStore& store,
                             std::size_t slots) {
  // A read-only file is not replaced. Windows refuses the move over it anyway; Wine does not.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return ERROR_ACCESS_DENIED;
  }
  wchar_t temporary[MAX_PATH + 1] = {};
  if (GetTempFileNameW(FolderOf(path).c_str(), L"ksv", 0, temporary) == 0) {
    return GetLastError();
  }
  DWORD error = ERROR_SUCCESS;
  {
    win32::UniqueFile file(CreateFileW(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      error = GetLastError();
    } else {
      error = WriteAll(file.get(), store, slots);
      if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
    }
  }
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) DeleteFileW(temporary);
  return error;
}

LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store) {
  win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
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
