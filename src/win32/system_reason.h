#pragma once
// The system's own words for an error code, as a user reads them in a message.

#include <string>

#include "win32/wide_text.h"
#include "win32/win32_api.h"

namespace kestrova::win32 {

// FormatMessage's text without its line break; "System error N." when it has none.
std::wstring SystemMessage(DWORD error);
// The same in UTF-8, as the program carries a reason.
std::string SystemReasonUtf8(DWORD error);

}  // namespace kestrova::win32
