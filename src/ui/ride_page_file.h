#pragma once
// Where the window's ride page goes: beside the ride's file when that folder can be written,
// otherwise in Kestrova's own folder of pages; under a name that replaces only a page Kestrova
// wrote.

#include <string>

#include "text/kept_names.h"

namespace kestrova::ui {

// The folder of pages of Kestrova's own, below the user's local application data, as a message
// names it.
inline std::wstring OwnPageFolderName() {
  return std::wstring(kOwnFolderName) + L"\\" + kRidePagesFolderName;
}

struct WrittenPage {
  std::wstring path;   // the page written, a whole path; empty when none was
  std::wstring error;  // what went wrong, for a message, when none was written
};

// Writes `html` as the page of the ride from `ride_file` (a whole path; empty for a ride from no
// file, named `unsaved_name`): "NAME.html" beside it, or in `own_folder` (empty: OwnPageFolder())
// when it cannot be written there. A file of that name that is not a page of Kestrova's stays: the
// page then gets "NAME (2).html", "NAME (3).html", ... Nothing is half-written on any failure.
WrittenPage WriteRidePageFile(const std::string& html, const std::wstring& ride_file,
                              const std::wstring& unsaved_name, const std::wstring& own_folder);

// %LOCALAPPDATA%\Kestrova\Ride pages, made when missing; empty when it cannot be.
std::wstring OwnPageFolder();

}  // namespace kestrova::ui
