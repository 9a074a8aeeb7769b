// The window's settings: which control each registry value belongs to, restored into the
// controls at start-up and written from them at close.
#include "ui/window_settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "storage/registry_win32.h"
#include "storage/settings.h"
#include "ui/main_window.h"
#include "win32/controls.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

namespace {

using T = SettingType;

static_assert(kColorValueNames.size() == kGraphColorCount, "one colour value per colour slot");
static_assert(kPositionValueNames.size() == LimitValueCount(), "one position value per limit");

constexpr ControlId kTrackBars[] = {kTimeScaleBar, kTimePositionBar, kYPositionBar};
constexpr ControlId kCheckBoxes[] = {kShowVerticalBox, kShowLateralBox, kShowAccelerationBox,
                                     kOptimizeDataBox, kAutoBrakesBox,  kShowSpeedBox,
                                     kAutoChangeCarBox};
static_assert(std::size(kTrackBars) == kTrackBarValueNames.size() &&
              std::size(kCheckBoxes) == kCheckValueNames.size());

// The registry value names, each beside the control that holds it, in the order of the restore
// and the save: the colour buttons by colour slot, the limits' up-downs by channel (maximum, then
// minimum), the track bars, the check boxes.
constexpr auto kWindowSettings = [] {
  std::array<Setting, kColorValueNames.size() + kPositionValueNames.size() +
                          kTrackBarValueNames.size() + kCheckValueNames.size()>
      rows{};
  std::size_t n = 0;
  for (std::size_t slot = 0; slot < kGraphColorButtons.size(); ++slot) {
    rows[n++] = {kColorValueNames[slot], T::kInteger, kGraphColorButtons[slot]};
  }
  std::size_t position = 0;
  for (const ChannelControls& controls : kChannelControls) {
    if (controls.max_up_down == kNoControl) continue;
    rows[n++] = {kPositionValueNames[position++], T::kInteger, controls.max_up_down};
    rows[n++] = {kPositionValueNames[position++], T::kInteger, controls.min_up_down};
  }
  for (std::size_t k = 0; k < kTrackBarValueNames.size(); ++k) {
    rows[n++] = {kTrackBarValueNames[k], T::kInteger, kTrackBars[k]};
  }
  for (std::size_t k = 0; k < kCheckValueNames.size(); ++k) {
    rows[n++] = {kCheckValueNames[k], T::kBool, kCheckBoxes[k]};
  }
  return rows;
}();

}  // namespace

std::span<const Setting> WindowSettings() {
  return kWindowSettings;
}

// The window's controls as the settings see them. A restored value that differs from the
// control's own raises the control's event as a user change would: Win32 sends no notification
// for positions and checks that the program sets, so the handler of the control's row runs here.
class WindowSettingsControls final : public SettingsControls {
 public:
  explicit WindowSettingsControls(MainWindow& window) : window_(window) {}

  std::string UserEmail() override { return window_.user_email_; }
  void SetUserEmail(const std::string& email) override {
    if (email == window_.user_email_) return;
    window_.user_email_ = email;
    win32::SetText(window_.Control(kUserEmailEdit), email);
    // A change of the address is written at once; a failure ends the restore like a read's.
    window_.Settings().WriteString(kSettingsKey, kEmailValueName, email);
  }

  std::int32_t Value(const Setting& setting) override {
    const ControlRow* row = FindControl(setting.control);
    switch (row == nullptr ? ControlKind::kLabel : row->kind) {
      case ControlKind::kColorButton:
        return static_cast<std::int32_t>(window_.ColorButton(setting.control)->Color());
      case ControlKind::kUpDown:
        return window_.UpDownPosition(setting.control);
      case ControlKind::kTrackBar:
        return window_.ControlOf<win32::TrackBar>(setting.control).Position();
      case ControlKind::kCheckBox:
        return window_.Checked(setting.control) ? 1 : 0;
      default:
        return 0;
    }
  }

  void SetValue(const Setting& setting, std::int32_t value) override {
    const ControlRow* row = FindControl(setting.control);
    if (row == nullptr) return;
    switch (row->kind) {
      case ControlKind::kColorButton:
        // A colour raises no event.
        window_.ColorButton(setting.control)->SetColor(static_cast<COLORREF>(value));
        return;
      case ControlKind::kUpDown: {
        const auto& up_down = window_.ControlOf<win32::UpDown>(setting.control);
        const auto [low, high] = up_down.Range();
        value = std::clamp(value, std::min(low, high), std::max(low, high));
        if (value == Value(setting)) return;
        // The partner edit shows the new position; its text change is the event.
        up_down.SetPosition(value);
        window_.RaiseEventOf(row->partner);
        return;
      }
      case ControlKind::kTrackBar: {
        auto& bar = window_.ControlOf<win32::TrackBar>(setting.control);
        const std::int32_t before = Value(setting);
        bar.SetPosition(value);  // kept inside the bar's range
        const std::int32_t after = Value(setting);
        if (after == before) return;
        bar.MarkPositionSeen();
        window_.RaiseEventOf(setting.control);
        return;
      }
      case ControlKind::kCheckBox:
        if ((value != 0) == window_.Checked(setting.control)) return;
        window_.ControlOf<win32::CheckBox>(setting.control).SetChecked(value != 0);
        window_.RaiseEventOf(setting.control);
        return;
      default:
        return;
    }
  }

 private:
  MainWindow& window_;
};

SettingsStore& MainWindow::Settings() {
  if (!settings_) {
    if (!registry_) registry_ = std::make_unique<Win32Registry>();
    settings_ = std::make_unique<SettingsStore>(*registry_);
    settings_->SetBaseKey(std::string(kSettingsBaseKey));
  }
  return *settings_;
}

void MainWindow::SetUserEmail(const std::string& email) {
  if (email == user_email_) return;
  user_email_ = email;
  if (auto error = WriteEmailSetting(Settings(), user_email_)) ReportError(*error);
}

void MainWindow::RestoreSettingsIntoControls() {
  WindowSettingsControls controls(*this);
  if (auto error = RestoreSettings(Settings(), kWindowSettings, controls)) ReportError(*error);
}

void MainWindow::SaveSettingsFromControls() {
  // The window closes after the message all the same: the settings are not worth a window that
  // cannot be closed.
  WindowSettingsControls controls(*this);
  if (auto error = SaveSettings(Settings(), kWindowSettings, controls)) ReportError(*error);
}

}  // namespace kestrova::ui
