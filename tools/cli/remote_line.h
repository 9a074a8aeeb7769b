#pragma once
// A serial line that `kestrova-cli remote` listens to live: a device file opened with termios in
// the native build, a COM port through the program's own serial port in the Windows build.

#include <memory>
#include <string>

#include "serial/line_settings.h"
#include "serial/serial_mouse.h"

namespace kestrova::cli {

class LiveLine : public ByteSource {
 public:
  // Why the line stopped giving bytes for good (the device went away), or "" while it works.
  virtual std::string Failure() const { return ""; }
};

#ifdef _WIN32
// "COM12": how a user names port `port`.
inline std::string ComPortTitle(int port) {
  return "COM" + std::to_string(port);
}
// Opens COM port `port` by its device path, so that ports from 10 up open too, with the window's
// settings; nullptr with `error` set when it cannot.
std::unique_ptr<LiveLine> OpenComPort(int port, const LineSettings& settings, std::string& error);
#else
// Opens a serial device file (/dev/ttyUSB0, a pseudo-terminal) with `settings`: speed, data
// bits, parity, stop bits, RTS and DTR; nullptr with `error` set when it cannot.
std::unique_ptr<LiveLine> OpenDevice(const std::string& path, const LineSettings& settings,
                                     std::string& error);
#endif

}  // namespace kestrova::cli
