#pragma once
// The line settings of a serial port as the program keeps them: what the next open of the port
// uses, the name a port number opens, and one line of text that says it to a user.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova {

enum class Parity : std::uint8_t { kNone, kOdd, kEven, kMark };
enum class StopBits : std::uint8_t { kOne, kOneAndHalf, kTwo };

// The entry of `table` for `value`, the table holding one entry per value in the enum's order. A
// value beyond the table (a byte no enum value names) takes the first entry, the default.
template <typename Entry, std::size_t N, typename Enum>
constexpr const Entry& EntryFor(const std::array<Entry, N>& table, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? table[index] : table[0];
}

// Fields of the Windows line-settings flag word that the remote sets.
inline constexpr std::uint32_t kDtrControlShift = 4;   // two bits
inline constexpr std::uint32_t kRtsControlShift = 12;  // two bits
inline constexpr std::uint32_t kControlEnable = 1;     // the line is held on while the port is open

struct LineSettings {
  std::int32_t baud_rate = 9600;
  std::int32_t bits = 8;  // data bits; only the low byte is used
  Parity parity = Parity::kNone;
  StopBits stop_bits = StopBits::kOne;
  std::int32_t com_port = 2;
  char xon = 0;
  char xoff = 0;
  // Copied whole into the flag word of the line settings: parity checking, flow control, and the
  // DTR and RTS control fields.
  std::uint32_t flags = 0;
};

// The serial remote: 1200 baud, 7 data bits, no parity, one stop bit, RTS on, DTR off, no flow
// control, on COM2.
LineSettings RemoteLineSettings();

// "COM", the character 48 + `com_port`, ":". Ports 1 to 9 give a digit; 0 and 10 upwards give
// names (COM0:, COM::) that open no port.
std::string PortName(std::int32_t com_port);

// The device path that opens COM port `com_port` whatever its number: "\\.\COM12". The short
// names "COM1".."COM9" are the only ones Windows knows without it.
std::string PortDevicePath(std::int32_t com_port);

// "1200 baud, 7 data bits, no parity, 1 stop bit, RTS on, DTR off"
std::string DescribeLineSettings(const LineSettings& settings);

}  // namespace kestrova
