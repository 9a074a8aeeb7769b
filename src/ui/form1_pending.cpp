// Handlers of Form1 that wait for their core pieces. Each is wired to its control already; the
// body is filled in when the piece it calls exists.
#include "ui/form1.h"

namespace kestrova::ui {

void TForm1::Button1Click(HWND) {
  // Show: the sample listing with the channel ranges, then the graph redraw.
}

void TForm1::Button2Click(HWND) {
  // Save: the recording file through the save dialog.
}

void TForm1::Button3Click(HWND) {
  // Load: the recording file through the open dialog, then distances and the graph redraw.
}

void TForm1::Button4Click(HWND) {
  // Cut End: cut the recording at the view start.
}

void TForm1::BitBtn2Click(HWND) {
  // Help: show Panel1 above every other control (once the panel has its contents).
}

void TForm1::Image1MouseDown(UINT, WPARAM, int, int) {
  // Right click moves the view there.
}

void TForm1::Image1MouseMove(WPARAM, int, int) {
  // Cursor readout into Edit1.
}

void TForm1::RenderGraphOnCanvas() {
  // The graph renderer draws GraphCanvas here once it exists; until then the canvas keeps what
  // it holds (white at start-up).
}

}  // namespace kestrova::ui
