// The main window's handlers that keep things: Save and Load of recordings, and the settings
// restored at start-up and written at close.
#include <algorithm>

#include "recording/store_ops.h"
#include "storage/registry_win32.h"
#include "storage/settings.h"
#include "ui/main_window.h"
#include "ui/recording_file_dialogs.h"

namespace kestrova::ui {

namespace {

ControlId TrackBarId(int number) {
  constexpr ControlId kIds[] = {kTimeScaleBar, kTimePositionBar, kYPositionBar};
  return kIds[number - 1];
}

ControlId CheckBoxId(int number) {
  constexpr ControlId kIds[] = {kShowVerticalBox, kShowLateralBox, kShowAccelerationBox,
                                kOptimizeDataBox, kAutoBrakesBox,  kShowSpeedBox,
                                kAutoChangeCarBox};
  return kIds[number - 1];
}

}  // namespace

// The window's controls as the settings see them. A restored value that differs from the
// control's own raises the control's event as a user change would: Win32 sends no notification
// for positions and checks that the program sets, so the handler of the layout table runs here.
class WindowSettingsControls final : public SettingsControls {
 public:
  explicit WindowSettingsControls(MainWindow& form) : form_(form) {}

  std::string UserEmail() override { return form_.user_email_; }
  void SetUserEmail(const std::string& email) override {
    if (email == form_.user_email_) return;
    form_.user_email_ = email;
    SetWindowTextA(form_.Control(kUserEmailEdit), email.c_str());
    // A change of the address is written at once; a failure ends the restore like a read's.
    form_.Settings().WriteString(kSettingsKey, "Email", email);
  }

  std::int32_t Color(int index) override {
    ColorButtonControl* button = form_.ColorButton(ColorButtonId(index));
    return button == nullptr ? 0 : static_cast<std::int32_t>(button->Color());
  }
  void SetColor(int index, std::int32_t color) override {
    // A colour raises no event.
    if (ColorButtonControl* button = form_.ColorButton(ColorButtonId(index))) {
      button->SetColor(static_cast<COLORREF>(color));
    }
  }

  std::int16_t UpDownPosition(int index) override { return form_.LimitPosition(index); }
  void SetUpDownPosition(int index, std::int32_t position) override {
    HWND updown = form_.Control(UpDownId(index));
    int low = 0, high = 0;
    SendMessageA(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    position = std::clamp(position, std::min(low, high), std::max(low, high));
    if (position == UpDownPosition(index)) return;
    // The edit shows the new position; its text change is the redraw's event.
    SendMessageA(updown, UDM_SETPOS32, 0, position);
    RaiseEventOf(static_cast<ControlId>(UpDownId(index) - 1));
  }

  std::int32_t TrackBarPosition(int index) override {
    return static_cast<std::int32_t>(
        SendMessageA(form_.Control(TrackBarId(index)), TBM_GETPOS, 0, 0));
  }
  void SetTrackBarPosition(int index, std::int32_t position) override {
    HWND track_bar = form_.Control(TrackBarId(index));
    const std::int32_t before = TrackBarPosition(index);
    SendMessageA(track_bar, TBM_SETPOS, TRUE, position);  // kept inside the bar's range
    const std::int32_t after = TrackBarPosition(index);
    if (after == before) return;
    form_.track_positions_[static_cast<std::size_t>(index - 1)] = after;
    RaiseEventOf(TrackBarId(index));
  }

  bool Checked(int index) override { return form_.Checked(CheckBoxId(index)); }
  void SetChecked(int index, bool checked) override {
    if (checked == Checked(index)) return;
    SendMessageA(form_.Control(CheckBoxId(index)), BM_SETCHECK, checked ? BST_CHECKED : 0, 0);
    RaiseEventOf(CheckBoxId(index));
  }

 private:
  void RaiseEventOf(ControlId id) {
    if (const ControlRow* control = FindControl(id)) {
      form_.RunHandler(control->handler, form_.Control(id));
    }
  }

  MainWindow& form_;
};

SettingsStore& MainWindow::Settings() {
  if (!settings_) {
    registry_ = std::make_unique<Win32Registry>();
    settings_ = std::make_unique<SettingsStore>(*registry_);
    settings_->SetBaseKey(std::string(kSettingsBaseKey));
  }
  return *settings_;
}

void MainWindow::ReportError(const std::string& message) {
  if (report_error_) {
    report_error_(message);
  } else {
    MessageBoxA(hwnd(), message.c_str(), kCaption, MB_OK | MB_ICONERROR);
  }
}

void MainWindow::SetUserEmail(const std::string& email) {
  if (email == user_email_) return;
  user_email_ = email;
  if (auto error = WriteEmailSetting(Settings(), user_email_)) ReportError(*error);
}

void MainWindow::SaveRecording() {
  // Save: a failed save shows its own error box; the earlier file stays as it was.
  SaveRecordingCommand(hwnd(), state_->store);
}

void MainWindow::LoadRecording() {
  // Load: a file that cannot be read leaves the store as it was, and the distances and the
  // graph follow all the same; only a cancelled dialog does nothing.
  LoadNotice notice;
  if (!LoadRecordingCommand(hwnd(), state_->store, notice)) return;
  ComputeDistance(state_->store, SpeedInMph());
  RedrawGraph();
  if (notice.text.empty()) return;
  if (report_error_) {
    report_error_(std::string(notice.text.begin(), notice.text.end()));  // tests read ASCII
  } else {
    MessageBoxW(hwnd(), notice.text.c_str(), L"Kestrova",
                MB_OK | (notice.warning ? MB_ICONWARNING : MB_ICONERROR));
  }
}

void MainWindow::RestoreSettingsIntoControls() {
  WindowSettingsControls controls(*this);
  if (auto error = RestoreSettings(Settings(), controls)) ReportError(*error);
}

void MainWindow::SaveSettingsFromControls() {
  // The window closes after the message all the same: the settings are not worth a window that
  // cannot be closed.
  WindowSettingsControls controls(*this);
  if (auto error = SaveSettings(Settings(), controls)) ReportError(*error);
}

}  // namespace kestrova::ui
