#pragma once
// The window's Save and Load commands: the system's file dialogs, then the recording file read or
// written by storage, and the error box of a failed save.

#include <string>

#include "recording/sample_store.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

// Asks for a file name and saves the whole store to it. A failed save shows an error box with
// the file name and the system's reason; the file that was there before stays as it was. False
// when the dialog was cancelled or the save failed.
bool SaveRecordingCommand(HWND owner, const SampleStore& store);

// What the user must be told after a load: nothing (empty text) when the file loaded in full.
struct LoadNotice {
  std::wstring text;
  bool warning = false;  // a short file, read as far as it went; otherwise nothing was loaded
};

// Asks for a file name and loads it into the store the way the recording file is read. A file
// that cannot be opened or is no recording leaves the store as it was, and `notice` names it and
// what is wrong; a short file is read as far as it goes, the rest of the recording zero, and
// `notice` warns how many samples it held. False only when the dialog was cancelled; the window
// then neither recomputes nor redraws.
// The dialog starts in `first_folder`, or in the program's folder when it is empty.
bool LoadRecordingCommand(HWND owner, SampleStore& store, LoadNotice& notice,
                          const std::wstring& first_folder = {});

}  // namespace kestrova::ui
