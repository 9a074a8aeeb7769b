// The handlers of Form1 that work on the drawn recording: the graph redraw onto GraphCanvas, the
// cursor readout, right-click navigation, the "Show" listing and Cut End.
#include "ui/form1.h"

namespace kestrova::ui {

void TForm1::Button1Click(HWND) {
  // Show: the sample listing with the channel ranges, then the graph redraw.
}

void TForm1::Button4Click(HWND) {
  // Cut End: cut the recording at the view start.
}

void TForm1::Image1MouseDown(UINT, WPARAM, int, int) {
  // Right click moves the view there.
}

void TForm1::Image1MouseMove(WPARAM, int, int) {
  // Cursor readout into Edit1.
}

void TForm1::RenderGraphOnCanvas() {
  // The graph renderer draws GraphCanvas here.
}

}  // namespace kestrova::ui
