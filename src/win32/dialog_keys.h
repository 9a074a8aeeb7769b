#pragma once
// Keyboard navigation between a window's controls as in every Windows dialog: Tab and Shift+Tab,
// the arrow keys in a radio group, Enter on a button. Every message loop of the program hands
// keyboard messages here first.

#include "win32/win32_api.h"

namespace kestrova::win32 {

// True when the message was a keyboard message and has been handled (and dispatched); the loop
// then neither translates nor dispatches it.
inline bool HandleDialogKeys(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  return root != nullptr && IsDialogMessageW(root, &msg);
}

}  // namespace kestrova::win32
