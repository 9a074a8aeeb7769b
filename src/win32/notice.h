#pragma once
// Every message box of the programs: one call, the texts UTF-8, the title "Kestrova" unless a
// program of its own names another.

#include <string_view>

#include "text/kept_names.h"
#include "win32/win32_api.h"

namespace kestrova::win32 {

enum class NoticeKind {
  kError,        // OK, the error icon
  kWarning,      // OK, the warning icon
  kInformation,  // OK, the information icon
  kQuestion,     // Yes and No, the information icon
};

// Shows `text` in a box over `owner` (nullptr: none) and waits for the user; true when the user
// answered OK or Yes.
bool Notice(HWND owner, std::string_view text, NoticeKind kind,
            std::string_view title = kMainWindowTitle);

}  // namespace kestrova::win32
