#include "serial/serial_mouse_win32.h"

#include <exception>
#include <utility>

#include "win32/notice.h"
#include "win32/window_base.h"

namespace kestrova {
namespace {

constexpr const char* kTimerWindowClass = "KestrovaSerialTimer";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

// A message-only window whose timer runs the scans.
class SerialMouseWin32::TimerWindow final : public win32::WindowBase, public IntervalTimer {
 public:
  explicit TimerWindow(std::function<void()> on_timer) : on_timer_(std::move(on_timer)) {
    if (RegisterClassOnce(kTimerWindowClass, nullptr, nullptr)) {
      CreateWindowFor(0, kTimerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    }
  }
  void Stop() override {
    if (hwnd() != nullptr) KillTimer(hwnd(), kTimerId);
  }
  bool Start(std::uint32_t interval_ms) override {
    return hwnd() != nullptr && SetTimer(hwnd(), kTimerId, interval_ms, nullptr) != 0;
  }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != WM_TIMER) return WindowBase::HandleMessage(message, wparam, lparam);
    on_timer_();
    return 0;
  }
  std::function<void()> on_timer_;
};

std::uint32_t SerialMouseWin32::TickClock::TickCount() {
  return GetTickCount();
}

SerialMouseWin32::SerialMouseWin32(const LineSettings& settings)
    : window_(std::make_unique<TimerWindow>([this] { OnTimer(); })) {
  on_error = [](const std::string& message) {
    win32::Notice(nullptr, message, win32::NoticeKind::kError);
  };
  mouse_ = std::make_unique<SerialMouse>(port_, clock_, *window_);
  port_.settings = settings;
  // A port that did not open has nothing to scan: its timer would only wake the program.
  if (!port_.OpenPort()) mouse_->SetEnabled(false);
}

SerialMouseWin32::~SerialMouseWin32() {
  mouse_.reset();  // stops the timer
  window_.reset();
  port_.ClosePort();
}

void SerialMouseWin32::OnTimer() {
  // Nothing may leave a window procedure by exception: the message is shown and the timer goes
  // on; bytes not yet read wait for the next scan.
  if (!mouse_) return;
  try {
    mouse_->Tick();
  } catch (const std::exception& e) {
    if (on_error) on_error(e.what());
  }
}

}  // namespace kestrova
