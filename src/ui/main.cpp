// Kestrova.exe: initialise, create Form1, run the message loop until the window closes.

#include "ui/form1.h"
#include "ui/win32_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);

  kestrova::ui::TForm1 form;
  if (!form.Create()) return 1;
  ShowWindow(form.hwnd(), show);
  UpdateWindow(form.hwnd());

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
