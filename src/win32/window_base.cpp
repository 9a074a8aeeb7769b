#include "win32/window_base.h"

namespace kestrova::win32 {

WindowBase::~WindowBase() {
  if (hwnd() != nullptr) {
    // The object dies first: detach it so that late messages reach DefWindowProc only.
    HWND window = hwnd();
    Detach();
    DestroyWindow(window);
  }
}

bool WindowBase::RegisterClassOnce(const char* class_name, HCURSOR cursor, HBRUSH background,
                                   HICON icon) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, class_name, &existing)) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowBase::Trampoline;
  wc.hInstance = instance;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.lpszClassName = class_name;
  return RegisterClassExA(&wc) != 0;
}

bool WindowBase::CreateWindowFor(DWORD ex_style, const char* class_name, const char* caption,
                                 DWORD style, int x, int y, int w, int h, HWND parent,
                                 HMENU menu_or_id) {
  return CreateWindowExA(ex_style, class_name, caption, style, x, y, w, h, parent, menu_or_id,
                         GetModuleHandleA(nullptr), this) != nullptr;
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd(), message, wparam, lparam);
}

LRESULT CALLBACK WindowBase::Trampoline(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowBase* self = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    self = static_cast<WindowBase*>(create->lpCreateParams);
    self->Attach(hwnd);
  } else {
    self = ObjectOf<WindowBase>(hwnd);
  }
  if (self == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  LRESULT result = self->HandleMessage(message, wparam, lparam);
  if (message == WM_NCDESTROY) self->Detach();
  return result;
}

}  // namespace kestrova::win32
