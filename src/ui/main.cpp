// Kestrova.exe: initialise, create the main window, run the message loop until the window closes.

#include "ui/main_window.h"
#include "ui/opened_files.h"
#include "win32/com_apartment.h"
#include "win32/dialog_keys.h"
#include "win32/win32_api.h"

// The parameters keep the names of the system's declaration.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nShowCmd) {
  // The window's thread is the one that opens the contact link; it stays in its apartment until
  // the program ends.
  const kestrova::win32::ComApartment apartment;
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);

  kestrova::ui::MainWindow form;
  if (!form.Create()) return 1;
  ShowWindow(form.hwnd(), nShowCmd);
  UpdateWindow(form.hwnd());
  // A file named on the command line ("Open with", a file dropped on the program) loads as Load
  // loads it, after the settings have been restored.
  form.OpenRecordingFiles(kestrova::ui::CommandLineFiles());

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (kestrova::win32::HandleDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
