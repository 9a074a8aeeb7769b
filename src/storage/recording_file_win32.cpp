#include "storage/recording_file_win32.h"

#include <vector>

#include "text/io_chunk.h"
#include "win32/wide_paths.h"
#include "win32/win32_handles.h"

namespace kestrova {

LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store) {
  const std::wstring full = win32::FullPath(path);
  if (full.empty()) return LoadResult{};  // cannot open; the error is the system's
  win32::UniqueFile file(CreateFileW(win32::LongPathForm(full).c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LoadResult{};  // cannot open
  // A device (NUL, a COM port) or a pipe would be read as no file holds it, or for ever.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return LoadResult{LoadOutcome::kNotAFile};
  RecordingReader reader(store);
  std::vector<std::uint8_t> buffer(kIoChunkBytes);
  while (reader.BytesWanted() > 0) {
    const DWORD want = DWORD(std::min<std::uint64_t>(buffer.size(), reader.BytesWanted()));
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), want, &got, nullptr) || got == 0) break;
    reader.Feed(std::span<const std::uint8_t>(buffer.data(), got));
  }
  return reader.Finish();
}

}  // namespace kestrova
