#include "win32/window_object.h"

namespace kestrova::win32 {

namespace {
constexpr const char* kObjectProperty = "Kestrova.Object";
}  // namespace

void WindowObject::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (hwnd_ != nullptr) SetPropA(hwnd_, kObjectProperty, this);
}

void WindowObject::Detach() {
  if (hwnd_ != nullptr && Find(hwnd_) == this) RemovePropA(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

WindowObject* WindowObject::Find(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<WindowObject*>(GetPropA(hwnd, kObjectProperty));
}

}  // namespace kestrova::win32
