#pragma once
// The one text rule at the system's edge: the program's texts are UTF-8, the system's are wide,
// and a text is converted where it crosses, here. A window's text is set and read the same way.

#include <string>
#include <string_view>

#include "win32/win32_api.h"

namespace kestrova::win32 {

// A UTF-8 text as the wide text the W calls take, and a wide text (a path, a message) in UTF-8.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A window's text (a caption, an edit's contents), UTF-8 on the program's side.
void SetText(HWND window, std::string_view text);
std::string Text(HWND window);
// TextOut of a UTF-8 text at (x, y).
void TextOutUtf8(HDC dc, int x, int y, std::string_view text);

}  // namespace kestrova::win32
