#pragma once
// The serial remote as a Windows program holds it: the port, opened at once, and the decoder,
// polled from a timer on a hidden window. Everything runs on the thread that made it.

#include <functional>
#include <memory>
#include <string>

#include "serial/line_settings.h"
#include "serial/serial_mouse.h"
#include "serial/serial_port_win32.h"

namespace kestrova {

class SerialMouseWin32 {
 public:
  // Arms the timer and opens the port with `settings`; throws TimerUnavailable when there is no
  // timer to arm. A port that cannot be opened reads nothing, silently, and stops the timer.
  explicit SerialMouseWin32(const LineSettings& settings = RemoteLineSettings());
  ~SerialMouseWin32();
  SerialMouseWin32(const SerialMouseWin32&) = delete;
  SerialMouseWin32& operator=(const SerialMouseWin32&) = delete;

  SerialMouse& mouse() { return *mouse_; }
  SerialPort& port() { return port_; }

  // Shown the message of an exception that a scan or an event handler let out; the timer goes
  // on. By default an error box.
  std::function<void(const std::string& message)> on_error;

 private:
  class TimerWindow;
  class TickClock final : public MillisecondClock {
   public:
    std::uint32_t TickCount() override;
  };
  void OnTimer();

  SerialPort port_;
  TickClock clock_;
  std::unique_ptr<TimerWindow> window_;
  std::unique_ptr<SerialMouse> mouse_;
};

}  // namespace kestrova
