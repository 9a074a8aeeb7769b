#pragma once
// The window's Save and Load commands: the system's file dialogs, then the recording file read or
// written with the wide-character file calls.
//
// Wiring in the window:
//   Button2Click: SaveRecordingCommand(hwnd, store);
//   Button3Click: if (LoadRecordingCommand(hwnd, store)) { ComputeDistance(store, mph); redraw; }

#include <windows.h>

#include <string>

#include "storage/recording_file.h"

namespace kestrova {

// Asks for a file name and saves the whole store to it. A failed save shows an error box with
// the file name and the system's reason; the file that was there before stays as it was. False
// when the dialog was cancelled or the save failed.
bool SaveRecordingCommand(HWND owner, const SampleStore& store);

// Asks for a file name and loads it into the store the way the recording file is read. Silent:
// a file that cannot be read leaves the store as it was. False only when the dialog was
// cancelled; the window then neither recomputes nor redraws.
bool LoadRecordingCommand(HWND owner, SampleStore& store);

// The file work of the two commands, without dialogs or message boxes.
// Writes a temporary file beside `path`, flushes it to the disk, then moves it over `path`.
// Returns ERROR_SUCCESS or the system error code of the step that failed.
DWORD SaveRecordingFileWin32(const std::wstring& path, const SampleStore& store);
LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store);

}  // namespace kestrova
