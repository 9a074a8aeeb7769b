#pragma once
// The one window procedure of the program's own window classes: `this` travels in lpCreateParams
// to WM_NCCREATE, is attached to the window there, and every later message goes to HandleMessage.

#include "win32/win32_api.h"
#include "win32/window_object.h"

namespace kestrova::win32 {

class WindowBase : public WindowObject {
 public:
  virtual ~WindowBase();

  // Registers a class whose windows route to WindowBase objects (once per class name).
  static bool RegisterClassOnce(const char* class_name, HCURSOR cursor, HBRUSH background,
                                HICON icon = nullptr);

 protected:
  // Creates the window with `this` as its owner object (class name and caption in UTF-8); false
  // on failure.
  bool CreateWindowFor(DWORD ex_style, const char* class_name, const char* caption, DWORD style,
                       int x, int y, int w, int h, HWND parent, HMENU menu_or_id);
  // Messages not handled go to DefWindowProcW.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK Trampoline(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace kestrova::win32
