// The handlers of Form1 that keep things: Save and Load of recordings, and the settings restored
// at start-up and written at close.
#include "ui/form1.h"

namespace kestrova::ui {

void TForm1::Button2Click(HWND) {
  // Save: the recording file through the save dialog.
}

void TForm1::Button3Click(HWND) {
  // Load: the recording file through the open dialog, then distances and the graph redraw.
}

void TForm1::RestoreSettingsIntoControls() {}

void TForm1::SaveSettingsFromControls() {}

}  // namespace kestrova::ui
