#include "win32/window_base.h"

#include "win32/wide_text.h"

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
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring name = WideFromUtf8(class_name);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name.c_str(), &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowBase::Trampoline;
  wc.hInstance = instance;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0;
}

bool WindowBase::CreateWindowFor(DWORD ex_style, const char* class_name, const char* caption,
                                 DWORD style, int x, int y, int w, int h, HWND parent,
                                 HMENU menu_or_id) {
  HWND created =
      CreateWindowExW(ex_style, WideFromUtf8(class_name).c_str(), WideFromUtf8(caption).c_str(),
                      style, x, y, w, h, parent, menu_or_id, GetModuleHandleW(nullptr), this);
  if (created == nullptr) return false;
  // What the trampoline assumes, checked once: the window leads back to this object (a class
  // registered with another procedure would not).
  if (ObjectOf<WindowBase>(created) == this) return true;
  DestroyWindow(created);
  return false;
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd(), message, wparam, lparam);
}

LRESULT CALLBACK WindowBase::Trampoline(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowBase* self = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    self = static_cast<WindowBase*>(create->lpCreateParams);
    self->Attach(hwnd);
  } else {
    self = ObjectOf<WindowBase>(hwnd);
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  LRESULT result = self->HandleMessage(message, wparam, lparam);
  if (message == WM_NCDESTROY) self->Detach();
  return result;
}

}  // namespace kestrova::win32
