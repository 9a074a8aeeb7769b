#include "ui/rider_remote.h"

#include <utility>

#include "serial/serial_mouse_win32.h"

namespace kestrova::ui {
namespace {

constexpr int kLivePanelKey = [] {
  for (const HotKey& hot_key : kHotKeys) {
    if (hot_key.action == RiderAction::kLivePanel) return hot_key.key;
  }
  return 0;
}();

}  // namespace

RiderRemote::RiderRemote(RunFlags& flags, Window window)
    : window_(std::move(window)), commands_(flags, *this) {
  try {
    serial_ = std::make_unique<SerialMouseWin32>();
  } catch (const TimerUnavailable& e) {
    window_.report_error(e.what());
    // serial_ stays null; the hot keys do not use it.
    return;
  }
  serial_->on_error = window_.report_error;
  serial_->mouse().on_key_press = [this](std::int32_t code) { commands_.RemoteCode(code); };
}

RiderRemote::~RiderRemote() = default;

void RiderRemote::PollHotKeys() {
  kestrova::PollHotKeys(keys_, commands_);
  if (!keys_.IsDown(kLivePanelKey)) live_panel_key_held_ = false;
}

void RiderRemote::ToggleLivePanel() {
  // Polls stop as soon as Ctrl or Alt is let go, so a key let go after them is not seen going
  // up: a key seen down again after this long without a poll is a new press.
  // And Wine may report a held key up for a moment when the panel's window comes or goes: no
  // two toggles come closer than a hand can press twice.
  constexpr std::uint64_t kNewPressAfterMs = 500;
  constexpr std::uint64_t kTogglesApartMs = 400;
  const std::uint64_t now = GetTickCount64();
  const bool new_press =
      (!live_panel_key_held_ || now - last_live_panel_poll_ > kNewPressAfterMs) &&
      now - last_live_panel_toggle_ >= kTogglesApartMs;
  live_panel_key_held_ = true;
  last_live_panel_poll_ = now;
  if (!new_press || !window_.toggle_live_panel) return;
  last_live_panel_toggle_ = now;
  window_.toggle_live_panel();
}

void RiderRemote::SaveSnapshot() {
  const auto error = snapshots_.Save(window_.capture_strip());
  // An error box runs its own message loop, so further polls can arrive here before report_error
  // returns.
  if (!error || reporting_) return;
  reporting_ = true;
  window_.report_error(*error);
  reporting_ = false;
}

}  // namespace kestrova::ui
