#pragma once
// The recording file read with the wide-character file calls. It is saved by SaveRecordingFile
// through Win32FileSystem() (atomic_file_system_win32.h), which replaces the file only once the
// whole recording is on the disk.

#include <string>

#include "storage/recording_file.h"
#include "win32/win32_api.h"

namespace kestrova {

// Reads `path` into the store the way the recording file is read.
LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store);

}  // namespace kestrova
