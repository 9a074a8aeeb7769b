#pragma once
// The recording file read and written with the wide-character file calls: a save replaces the
// file only once the whole recording is on the disk.

#include <string>

#include "storage/recording_file.h"
#include "win32/win32_api.h"

namespace kestrova {

// Writes a temporary file beside `path`, flushes it to the disk, then moves it over `path`; the
// file holds the count and the store's first `slots` slots.
// Returns ERROR_SUCCESS or the system error code of the step that failed; the file that was there
// before stays as it was on any failure.
DWORD SaveRecordingFileWin32(const std::wstring& path, const SampleStore& store,
                             std::size_t slots = kStoreSlots);
// Reads `path` into the store the way the recording file is read.
LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store);

}  // namespace kestrova
