#pragma once
// The files the shell hands the window: those named on its command line ("Open with", a file
// dropped on the program) and those dropped on its window; and what the user is told of the
// ones left when several came at once.

#include <string>
#include <vector>

#include "win32/win32_api.h"

namespace kestrova::ui {

// The arguments after the program's own name, as the shell quoted them, in the wide characters
// of the command line.
std::vector<std::wstring> CommandLineFiles();
// The files of a drop, in the order the shell gives them; the drop is finished.
std::vector<std::wstring> DroppedFiles(HDROP drop);
// The words for the files after the first, which were not opened; empty when there are none.
std::wstring LeftFilesNotice(const std::vector<std::wstring>& files);

}  // namespace kestrova::ui
