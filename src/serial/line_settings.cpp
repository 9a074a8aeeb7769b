/*
 * Builds the remote's line settings, turns a port number into a name that can be opened, and puts
 * settings into one line of text for a user. The functions keep no state and open nothing
 * themselves.
 */
#include "serial/line_settings.h"

namespace kestrova {

LineSettings RemoteLineSettings() {
  LineSettings settings;
  settings.baud_rate = 1200;
  settings.bits = 7;
  settings.flags = kControlEnable << kRtsControlShift;  // 4096; DTR control stays 0: off
  return settings;
}

// The number is not checked: 3 gives COM3:, while 12 gives character 60 and so COM<:.
std::string PortName(std::int32_t com_port) {
  // The character arithmetic wraps like the byte it is; nothing but 1 to 9 opens a port.
  return std::string("COM") + static_cast<char>(48 + com_port) + ":";
}

std::string PortDevicePath(std::int32_t com_port) {
  return "\\\\.\\COM" + std::to_string(com_port);
}

std::string DescribeLineSettings(const LineSettings& settings) {
  static constexpr std::array<const char*, 4> kParity = {"no parity", "odd parity", "even parity",
                                                         "mark parity"};
  static constexpr std::array<const char*, 3> kStopBits = {"1 stop bit", "1.5 stop bits",
                                                           "2 stop bits"};
  // Each control field is two bits wide, so the mask 3 leaves four cases. The remote's flags,
  // 4096, give 1 (on) at shift 12 and 0 (off) at shift 4.
  auto line_state = [&](std::uint32_t shift) {
    switch ((settings.flags >> shift) & 3) {
      case 0:
        return "off";
      case 1:
        return "on";
      case 2:
        return "handshake";
      default:
        return "toggle";
    }
  };
  return std::to_string(settings.baud_rate) + " baud, " + std::to_string(settings.bits & 0xFF) +
         " data bits, " + EntryFor(kParity, settings.parity) + ", " +
         EntryFor(kStopBits, settings.stop_bits) + ", RTS " + line_state(kRtsControlShift) +
         ", DTR " + line_state(kDtrControlShift);
}

}  // namespace kestrova
