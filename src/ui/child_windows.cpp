#include "ui/child_windows.h"

namespace kestrova::ui {

namespace {
// For a child window the menu parameter of window creation carries the control id; INT_PTR widens
// it to pointer size first.
HMENU AsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}
}  // namespace

bool PanelWindow::Create(HWND parent, int id, int x, int y, int width, int height, bool visible,
                         bool bevel_lowered) {
  bevel_lowered_ = bevel_lowered;
  if (!RegisterClassOnce(kClassName, LoadCursorW(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) {
    return false;
  }
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
  return CreateWindowFor(WS_EX_CONTROLPARENT, kClassName, "", style, x, y, width, height, parent,
                         AsMenu(id));
}

LRESULT PanelWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // Controls tell their parent; the handlers live in the main window.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return SendMessageW(GetAncestor(hwnd(), GA_ROOT), message, wparam, lparam);
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return win32::WindowBase::HandleMessage(message, wparam, lparam);
  }
}

void PanelWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  if (bevel_lowered_) {
    RECT frame;
    GetClientRect(hwnd(), &frame);
    DrawEdge(dc, &frame, BDR_RAISEDOUTER, BF_RECT);
    // A 100 by 50 client area leaves the inner bevel the rectangle from (3, 3) to (97, 47).
    InflateRect(&frame, -3, -3);  // the outer bevel, then a border of 2
    DrawEdge(dc, &frame, BDR_SUNKENINNER, BF_RECT);
  }
  if (drawing_) drawing_(dc);
  EndPaint(hwnd(), &ps);
}

bool ImageWindow::Create(HWND parent, int id, int x, int y, int width, int height, bool visible,
                         bool crosshair) {
  const char* class_name = crosshair ? kCrosshairImageClass : kClassName;
  if (!RegisterClassOnce(class_name, LoadCursorW(nullptr, crosshair ? IDC_CROSS : IDC_ARROW),
                         nullptr)) {
    return false;
  }
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  return CreateWindowFor(0, class_name, "", style, x, y, width, height, parent, AsMenu(id));
}

void ImageWindow::SetPicture(HDC source) {
  source_ = source;
  // Before creation the DC is only stored. Calling this again with the same DC also repaints,
  // which shows a changed picture.
  if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT ImageWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT client;
      GetClientRect(hwnd(), &client);
      if (source_ != nullptr) {
        // Copied at 1:1 from the source's top left corner, without scaling.
        BitBlt(dc, 0, 0, client.right, client.bottom, source_, 0, 0, SRCCOPY);
      } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      }
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
      if (on_mouse_) {
        // The coordinates are signed 16-bit values: with the mouse captured, a point left of the
        // image may arrive as 0xFFFB, which the cast turns into -5 instead of 65531.
        on_mouse_(message, wparam, static_cast<short>(LOWORD(lparam)),
                  static_cast<short>(HIWORD(lparam)));
      }
      return 0;
    default:
      return win32::WindowBase::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace kestrova::ui
