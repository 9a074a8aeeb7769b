#include "ui/rider_remote.h"

#include <utility>

#include "serial/serial_mouse_win32.h"

namespace kestrova::ui {

RiderRemote::RiderRemote(RunFlags& flags, Window window)
    : window_(std::move(window)), commands_(flags, *this) {
  try {
    serial_ = std::make_unique<SerialMouseWin32>();
  } catch (const TimerUnavailable& e) {
    window_.report_error(e.what());
    return;
  }
  serial_->on_error = window_.report_error;
  serial_->mouse().on_key_press = [this](std::int32_t code) { commands_.RemoteCode(code); };
}

RiderRemote::~RiderRemote() = default;

void RiderRemote::PollHotKeys() {
  kestrova::PollHotKeys(keys_, commands_);
}

void RiderRemote::ToggleLivePanel() {
  constexpr std::uint64_t kSamePressMs = 150;  // polls of one held key come 10 ms apart
  const std::uint64_t now = GetTickCount64();
  const bool new_press = now - last_live_panel_poll_ > kSamePressMs;
  last_live_panel_poll_ = now;
  if (new_press && window_.toggle_live_panel) window_.toggle_live_panel();
}

void RiderRemote::SaveSnapshot() {
  const auto error = snapshots_.Save(window_.capture_strip());
  if (!error || reporting_) return;
  reporting_ = true;
  window_.report_error(*error);
  reporting_ = false;
}

}  // namespace kestrova::ui
