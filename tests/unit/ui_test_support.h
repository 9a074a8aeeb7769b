#pragma once
// What the window's tests share: the texts and sizes of windows, the common controls the window
// needs, and a pump that notes a quit message instead of acting on it (Windows build only).

#ifdef _WIN32
#include <string>

#include "ui/win32_api.h"

namespace kestrova::ui {

inline std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

inline std::string TextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

inline SIZE ClientSize(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return {r.right, r.bottom};
}

inline void InitWindowControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
}

// Dispatches every pending message; true when one of them was a quit.
inline bool PumpPending() {
  bool quit = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      continue;
    }
    DispatchMessageA(&msg);
  }
  return quit;
}

}  // namespace kestrova::ui
#endif
