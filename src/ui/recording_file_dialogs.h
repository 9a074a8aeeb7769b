#pragma once
// The window's Save and Load commands: the system's file dialogs, then the recording file read or
// written by storage, and the error box of a failed save.

#include "recording/sample_store.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

// Asks for a file name and saves the whole store to it. A failed save shows an error box with
// the file name and the system's reason; the file that was there before stays as it was. False
// when the dialog was cancelled or the save failed.
bool SaveRecordingCommand(HWND owner, const SampleStore& store);

// Asks for a file name and loads it into the store the way the recording file is read. Silent:
// a file that cannot be read leaves the store as it was. False only when the dialog was
// cancelled; the window then neither recomputes nor redraws.
bool LoadRecordingCommand(HWND owner, SampleStore& store);

}  // namespace kestrova::ui
