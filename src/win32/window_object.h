#pragma once
// An object that its window knows by address: it holds the window's handle, and is never copied,
// since the copy's window would still lead to the original. The window keeps the address in one
// window property, the one way from any window, the program's own or a system control, to its
// object.

#include "win32/win32_api.h"

namespace kestrova::win32 {

class WindowObject {
 public:
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  HWND hwnd() const { return hwnd_; }

  // A notification the window's parent received about this window (WM_COMMAND with its code,
  // WM_HSCROLL): the control's own event. Nothing by default.
  virtual void OnNotification(UINT message, WORD code);

  // The object of type T that `hwnd` was attached to, or nullptr (no window, or none attached).
  template <typename T>
  static T* ObjectOf(HWND hwnd) {
    return static_cast<T*>(Find(hwnd));
  }

 protected:
  WindowObject() = default;
  ~WindowObject() = default;

  // Makes `hwnd` this object's window and lets the window lead back to it.
  void Attach(HWND hwnd);
  // Forgets the window, and the window forgets the object; for WM_NCDESTROY and destructors.
  void Detach();

 private:
  static WindowObject* Find(HWND hwnd);

  HWND hwnd_ = nullptr;
};

}  // namespace kestrova::win32
