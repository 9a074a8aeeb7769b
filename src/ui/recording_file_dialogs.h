#pragma once
// The window's Save and Load commands: the system's file dialogs, then the recording file read or
// written by storage, and the error box of a failed save.

#include <string>
#include <vector>

#include "recording/sample_store.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

// Asks for a file name and saves the whole store to it. A failed save shows an error box with
// the file name and the system's reason; the file that was there before stays as it was. The
// path saved to; empty when the dialog was cancelled or the save failed.
std::wstring SaveRecordingCommand(HWND owner, const SampleStore& store);

// What the user must be told after a load: nothing (empty text) when the file loaded in full.
struct LoadNotice {
  std::wstring text;
  bool warning = false;   // a short file, read as far as it went; otherwise nothing was loaded
  std::string page_note;  // for a short file, what a ride page says of it, as kestrova-cli does
};

// Asks for the name of a recording file to load, the dialog starting in `first_folder` (in the
// program's folder when it is empty); empty when the user cancelled.
std::wstring AskForRecordingToLoad(HWND owner, const std::wstring& first_folder = {});

// The Load dialog with several files allowed, for Compare: the whole paths chosen, in the order
// the dialog gives them; none when the user cancelled.
std::vector<std::wstring> AskForRecordingsToCompare(HWND owner);

// Loads `path` into the store the way the recording file is read. A file that cannot be opened
// (missing, a folder, held open elsewhere) or is no recording leaves the store as it was, and
// `notice` names it and what is wrong; a short file is read as far as it goes, the rest of the
// recording zero, and `notice` warns how many samples it held. True when the store now holds the
// file's recording, in full or as far as it went.
bool LoadRecordingFromPath(const std::wstring& path, SampleStore& store, LoadNotice& notice);

}  // namespace kestrova::ui
