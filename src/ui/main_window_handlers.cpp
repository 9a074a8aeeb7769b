// The main window's handlers for start-up, closing and recording, and what the recording loop
// asks of the window.

#include <string>

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "ui/help_view.h"
#include "ui/live_panel.h"
#include "ui/main_window.h"
#include "ui/rider_remote.h"
#include "win32/controls.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

void MainWindow::OnCreated() {
  // The graph's and the capture strip's bitmaps: white, 24-bit, as long as the window lives.
  graph_image_ = images_[kGraphImage];
  graph_canvas_ = std::make_unique<win32::OffscreenBitmap>(kGraphWidth, kGraphHeight);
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
  side_list_.Attach(ControlOf<win32::CountedListBox>(kSideList), UserNumberStyle());

  RecordingPlatformWin32::Surfaces surfaces;
  surfaces.strip_dc = capture_strip_->dc();
  surfaces.strip = capture_strip_->TopDownView();
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    surfaces.indicator_dcs[i] = indicators_[i] ? indicators_[i]->dc() : nullptr;
  }
  surfaces.own_window = hwnd();
  platform_ = std::make_unique<RecordingPlatformWin32>(surfaces, state_->flags);
  loop_ = std::make_unique<RecordingLoop>(state_->store, state_->fields, state_->readouts,
                                          state_->flags, *platform_, *this);
  // The hidden capture image shows the strip that snapshots save.
  if (ImageWindow* image = images_[kCaptureStripImage]) image->SetPicture(capture_strip_->dc());
  RiderRemote::Window remote_window;
  remote_window.start_recording = [this] { StartRecording(); };
  remote_window.stop_recording = [this] { StopRecording(); };
  remote_window.capture_strip = [this] { return capture_strip_->TopDownView(); };
  remote_window.report_error = [this](const std::string& message) { ReportError(message); };
  remote_window.toggle_live_panel = [this] { ToggleLivePanel(); };
  remote_ = std::make_unique<RiderRemote>(state_->flags, std::move(remote_window));

  StartKeepingRides();
  StartLive();

  LoadHelpPage(Control(kHelpView), std::string(kHelpPagePrefix) + "1");
  RestoreSettingsIntoControls();
}

void MainWindow::OnClosing() {
  SaveSettingsFromControls();
  if (live_panel_ && live_panel_->IsOpen()) live_panel_->SavePlace();
}

void MainWindow::StartRecording() {
  if (loop_running_ || !loop_) return;  // a second start while recording is ignored
  KeepUnsavedRide();
  loop_running_ = true;
  ride_file_.clear();  // the ride recorded comes from no file
  // While it records, the window takes no file (the shell shows that) and writes no page.
  DragAcceptFiles(hwnd(), FALSE);
  for (const ControlId page_button : {kReportButton, kCompareButton}) {
    EnableWindow(Control(page_button), FALSE);
  }
  loop_->Record();
  for (const ControlId page_button : {kReportButton, kCompareButton}) {
    EnableWindow(Control(page_button), TRUE);
  }
  DragAcceptFiles(hwnd(), TRUE);
  loop_running_ = false;
  ReportKeptRideFault();
  if (left_rides_pending_) OfferLeftRides();
  if (close_requested_) {
    // The window was asked to close during the recording: close it now that it has ended.
    close_requested_ = false;
    PostMessageW(hwnd(), WM_CLOSE, 0, 0);
  }
}

void MainWindow::StopRecording() {
  if (loop_) loop_->RequestStop();
}

void MainWindow::PollHotKeys() {
  if (remote_) remote_->PollHotKeys();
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

ChannelLimits MainWindow::LimitsOf(Channel channel) {
  const ChannelControls& controls = kChannelControls.at(channel);
  if (controls.max_up_down == kNoControl) return {};
  return {UpDownPosition(controls.max_up_down), UpDownPosition(controls.min_up_down)};
}

std::int16_t MainWindow::UpDownPosition(int id) {
  auto& last = limit_positions_[id];
  // Text that is no number leaves the position where it was.
  if (const auto position = ControlOf<win32::UpDown>(id).Position()) {
    last = static_cast<std::int16_t>(*position);
  }
  return last;
}

void MainWindow::AppendListLine(std::string line) {
  side_list_.AppendText(std::move(line));
}

}  // namespace kestrova::ui
