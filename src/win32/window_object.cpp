#include "win32/window_object.h"

namespace kestrova::win32 {

namespace {
constexpr const wchar_t* kObjectProperty = L"Kestrova.Object";
}  // namespace

void WindowObject::OnNotification(UINT, WORD) {}

void WindowObject::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (hwnd_ != nullptr) SetPropW(hwnd_, kObjectProperty, this);
}

void WindowObject::Detach() {
  if (hwnd_ != nullptr && Find(hwnd_) == this) RemovePropW(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

WindowObject* WindowObject::Find(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<WindowObject*>(GetPropW(hwnd, kObjectProperty));
}

}  // namespace kestrova::win32
