#pragma once
// An object that its window knows by address (in the window's user data or a window property):
// it holds the window's handle, and is never copied, since the copy's window would still lead to
// the original.

#include "win32/win32_api.h"

namespace kestrova::win32 {

class WindowObject {
 public:
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  WindowObject() = default;
  ~WindowObject() = default;

  // Set once the window exists, and back to nullptr once it is gone.
  void set_hwnd(HWND hwnd) { hwnd_ = hwnd; }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace kestrova::win32
