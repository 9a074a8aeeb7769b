/*
 * Lets a COM port be read as a LiveLine by wrapping the program's SerialPort. OpenComPort copies
 * the settings, puts the port number into the copy and opens the port by its device path; the
 * caller then owns the line, or gets nullptr and a reason.
 */
#include <string>

#include "remote_line.h"
#include "serial/serial_port_win32.h"
#include "win32/system_reason.h"

namespace kestrova::cli {
namespace {

class ComPortLine final : public LiveLine {
 public:
  explicit ComPortLine(const LineSettings& settings) { port_.settings = settings; }
  bool Open(int port) { return port_.OpenDevice(PortDevicePath(port)); }
  int ReadByte() override { return port_.ReadByte(); }

 private:
  SerialPort port_;
};

}  // namespace

std::unique_ptr<LiveLine> OpenComPort(int port, const LineSettings& settings, std::string& error) {
  LineSettings with_port = settings;
  with_port.com_port = port;
  auto line = std::make_unique<ComPortLine>(with_port);
  if (!line->Open(port)) {
    // Taken before the message is built, because later calls may overwrite the thread's last
    // error.
    const DWORD reason = GetLastError();
    error = "cannot open " + ComPortTitle(port) + " (" + PortDevicePath(port) +
            "): " + win32::SystemReasonUtf8(reason);
    return nullptr;
  }
  return line;
}

}  // namespace kestrova::cli
