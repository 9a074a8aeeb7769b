// The main window's handlers for start-up, closing, recording and the colour choice, and what
// the recording loop asks of the window.

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "ui/help_view.h"
#include "ui/main_window.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

void MainWindow::OnCreated() {
  // GraphCanvas and CaptureStrip: white 24-bit bitmaps that live as long as the window.
  graph_canvas_ = std::make_unique<win32::OffscreenBitmap>(640, 480);
  capture_strip_ = std::make_unique<win32::OffscreenBitmap>(kStripWidth, kStripHeight);
  if (graph_image_ != nullptr) graph_image_->SetPicture(graph_canvas_->dc());
  LoadIndicatorPictures();
  if (graph_image_ != nullptr) {
    graph_image_->SetMouseHandler([this](UINT message, WPARAM keys, int x, int y) {
      if (!events_enabled_) return;
      if (message == WM_MOUSEMOVE) {
        OnGraphMouseMove(keys, x, y);
      } else {
        OnGraphMouseDown(message, keys, x, y);
      }
    });
  }
  side_list_.Attach(Control(kSideList), UserNumberStyle());

  RecordingPlatformWin32::Surfaces surfaces;
  surfaces.strip_dc = capture_strip_->dc();
  surfaces.strip = capture_strip_->TopDownView();
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    surfaces.indicator_dcs[i] = indicators_[i].dc.get();
  }
  surfaces.own_window = hwnd();
  platform_ = std::make_unique<RecordingPlatformWin32>(surfaces, state_->flags);
  loop_ = std::make_unique<RecordingLoop>(state_->store, state_->fields, state_->readouts,
                                          state_->flags, *platform_, *this);

  LoadHelpPage(Control(kHelpView), "PAGE1");
  RestoreSettingsIntoControls();
}

void MainWindow::OnClosing() {
  SaveSettingsFromControls();
}

void MainWindow::StartRecording() {
  if (loop_running_ || !loop_) return;  // a second start while recording is ignored
  loop_running_ = true;
  loop_->StartClick();
  loop_running_ = false;
  if (close_requested_) {
    // The window was asked to close during the recording: close it now that it has ended.
    close_requested_ = false;
    PostMessageA(hwnd(), WM_CLOSE, 0, 0);
  }
}

void MainWindow::StopRecording() {
  if (loop_) loop_->StopClick();
}

void MainWindow::PickColor(HWND button_window) {
  auto* button = dynamic_cast<ColorButtonControl*>(FlatButton::FromHwnd(button_window));
  if (button == nullptr) return;
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd();
  dialog.rgbResult = button->Color();
  dialog.lpCustColors = custom_colours_;
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return;  // cancelled: nothing changes
  button->SetColor(dialog.rgbResult);
  RedrawGraph();  // even when the colour is the same
}

void MainWindow::OnPollTimer() {
  // The hot-key poll runs here once it is wired.
}

bool MainWindow::OptimizeDataChecked() {
  return Checked(kOptimizeDataBox);
}
bool MainWindow::AutoBrakesChecked() {
  return Checked(kAutoBrakesBox);
}
bool MainWindow::AutoChangeCarChecked() {
  return Checked(kAutoChangeCarBox);
}
bool MainWindow::SpeedInMph() {
  return Checked(kMphButton);
}

std::int16_t MainWindow::LimitPosition(int index) {
  if (index < 1 || index > 6) return 0;
  auto& last = limit_positions_[static_cast<std::size_t>(index - 1)];
  BOOL error = FALSE;
  const auto position = static_cast<int>(
      SendMessageA(Control(UpDownId(index)), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
  // Text that is no number leaves the position where it was.
  if (!error) last = static_cast<std::int16_t>(position);
  return last;
}

void MainWindow::AppendListLine(std::string line) {
  side_list_.AppendText(std::move(line));
}

}  // namespace kestrova::ui
