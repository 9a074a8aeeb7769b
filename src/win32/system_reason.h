#pragma once
// The system's own words for an error code, as a user reads them in a message.

#include <string>
#include <string_view>

#include "win32/win32_api.h"

namespace kestrova::win32 {

// FormatMessage's text without its line break; "System error N." when it has none.
std::wstring SystemMessage(DWORD error);
// The same in the program's 8-bit character set, for texts built with the A calls.
std::string SystemReason(DWORD error);
// The same in UTF-8, as the portable core carries a reason, and a UTF-8 text back as the wide
// text a message box shows.
std::string SystemReasonUtf8(DWORD error);
std::wstring WideFromUtf8(std::string_view text);
// A wide text (a path, a message) in UTF-8.
std::string Utf8FromWide(const std::wstring& text);

}  // namespace kestrova::win32
