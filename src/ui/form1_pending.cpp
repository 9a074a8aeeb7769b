// Handlers of Form1 that wait for their pieces. Each is wired to its control already; the body is
// filled in when the piece it calls exists.
#include "ui/form1.h"

namespace kestrova::ui {

void TForm1::BitBtn2Click(HWND) {
  // Help: show Panel1 above every other control (once the panel has its contents).
}

}  // namespace kestrova::ui
