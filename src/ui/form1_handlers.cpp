// The handlers of Form1 whose work is done here: start-up, closing, recording and the
// colour choice.

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "ui/form1.h"
#include "ui/rider_remote.h"
#include "ui/win32_api.h"

namespace kestrova::ui {

void TForm1::FormCreate() {
  // GraphCanvas and CaptureStrip: white 24-bit bitmaps that live as long as the window.
  graph_canvas_ = std::make_unique<OffscreenBitmap>(640, 480);
  capture_strip_ = std::make_unique<OffscreenBitmap>(kStripWidth, kStripHeight);
  if (image1_ != nullptr) image1_->SetPicture(graph_canvas_->dc());
  LoadIndicatorPictures();
  if (image1_ != nullptr) {
    image1_->SetMouseHandler([this](UINT message, WPARAM keys, int x, int y) {
      if (!events_enabled_) return;
      if (message == WM_MOUSEMOVE) {
        Image1MouseMove(keys, x, y);
      } else {
        Image1MouseDown(message, keys, x, y);
      }
    });
  }
  ebox_.Attach(Control(kEbox), UserNumberStyle());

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
  if (image4_ != nullptr) image4_->SetPicture(capture_strip_->dc());
  RiderRemote::Window remote_window;
  remote_window.start_recording = [this] { StartClick(nullptr); };
  remote_window.stop_recording = [this] { StopClick(nullptr); };
  remote_window.capture_strip = [this] { return capture_strip_->TopDownView(); };
  remote_window.report_error = [this](const std::string& message) { ReportError(message); };
  remote_ = std::make_unique<RiderRemote>(state_->flags, std::move(remote_window));

  // Help page 1 goes into the help panel here once the panel has its pages.
  RestoreSettingsIntoControls();
}

void TForm1::FormClose() {
  SaveSettingsFromControls();
}

void TForm1::StartClick(HWND) {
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

void TForm1::StopClick(HWND) {
  if (loop_) loop_->StopClick();
}

void TForm1::ColorBtn1Click(HWND sender) {
  auto* button = dynamic_cast<TColorBtn*>(SpeedButton::FromHwnd(sender));
  if (button == nullptr) return;
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd();
  dialog.rgbResult = button->Color();
  dialog.lpCustColors = custom_colours_;
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return;  // cancelled: nothing changes
  button->SetColor(dialog.rgbResult);
  Label1Click(nullptr);  // even when the colour is the same
}

void TForm1::Timer1Timer() {
  if (remote_) remote_->PollHotKeys();
}

bool TForm1::OptimizeDataChecked() {
  return Checked(kCheckBox4);
}
bool TForm1::AutoBrakesChecked() {
  return Checked(kCheckBox5);
}
bool TForm1::AutoChangeCarChecked() {
  return Checked(kCheckBox7);
}
bool TForm1::SpeedInMph() {
  return Checked(kRadioButton1);
}

std::int16_t TForm1::LimitPosition(int index) {
  if (index < 1 || index > 6) return 0;
  auto& last = limit_positions_[static_cast<std::size_t>(index - 1)];
  BOOL error = FALSE;
  const auto position = static_cast<int>(
      SendMessageA(Control(UpDownId(index)), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
  // Text that is no number leaves the position where it was.
  if (!error) last = static_cast<std::int16_t>(position);
  return last;
}

void TForm1::AppendListLine(std::string line) {
  ebox_.AppendText(std::move(line));
}

void TForm1::RedrawGraph() {
  Label1Click(nullptr);
}

}  // namespace kestrova::ui
