// Handlers of the main window that wait for their pieces. Each is wired to its control already; the
// body is filled in when the piece it calls exists.
#include "ui/main_window.h"

namespace kestrova::ui {

void MainWindow::ShowHelp() {
  // Help: show the help panel above every other control (once the panel has its contents).
}

}  // namespace kestrova::ui
