#pragma once
// The glyph of an OK button: a green check mark on the button-face colour.

#include "win32/win32_handles.h"

namespace kestrova::ui {

inline constexpr int kCheckMarkGlyphSize = 16;

// A kCheckMarkGlyphSize square bitmap for BM_SETIMAGE; empty when GDI cannot make one.
win32::UniqueBitmap MakeCheckMarkGlyph();

}  // namespace kestrova::ui
