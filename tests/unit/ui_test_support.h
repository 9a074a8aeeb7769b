#pragma once
// What the window's tests share: the texts and sizes of windows, the common controls the window
// needs, and a pump that notes a quit message instead of acting on it (Windows build only).

#ifdef _WIN32
#include <string>

#include "win32/offscreen_bitmap.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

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

// The control's rectangle in its parent's client coordinates.
inline RECT PlaceOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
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

// A redraw paints the whole graph bitmap: a marker colour put over it beforehand is gone after
// one, and a bitmap never drawn is plain white.
inline constexpr COLORREF kUndrawnMarker = RGB(1, 2, 3);

inline void MarkGraphUndrawn(const win32::OffscreenBitmap& graph) {
  win32::UniqueBrush marker(CreateSolidBrush(kUndrawnMarker));
  RECT all{0, 0, graph.width(), graph.height()};
  FillRect(graph.dc(), &all, marker.get());
  GdiFlush();
}

inline bool GraphRedrawnSinceMark(const win32::OffscreenBitmap& graph) {
  GdiFlush();
  return GetPixel(graph.dc(), graph.width() / 2, graph.height() / 2) != kUndrawnMarker;
}

inline bool GraphNeverDrawn(const win32::OffscreenBitmap& graph) {
  GdiFlush();
  const PixelRows view = graph.TopDownView();
  for (int y = 0; y < graph.height(); ++y) {
    const std::uint8_t* row = view.top_row + y * view.stride;
    for (int i = 0; i < graph.width() * 3; ++i) {
      if (row[i] != 0xFF) return false;
    }
  }
  return true;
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
