#pragma once
// The help panel's rich-text view: a read-only RichEdit control that shows one page of help, a
// Rich Text Format resource of the program.

#include <string_view>

#include "text/kept_names.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

// Creates the view: no border, read-only, word-wrapped to its width, no scroll bars, on the
// button-face colour. Null when the RichEdit library or the control cannot be had.
HWND CreateHelpView(HWND parent, int id, int x, int y, int width, int height);

// Replaces the view's whole content with the program's resource `name` of type "RTF". False,
// with the content left as it was, when the program has no such resource.
bool LoadHelpPage(HWND view, std::string_view name);

}  // namespace kestrova::ui
