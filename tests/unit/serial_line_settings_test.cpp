// The serial port's line settings: the name a port number opens, the remote's settings and the
// line that tells a user what a port was opened with.

#include <gtest/gtest.h>

#include "serial/line_settings.h"

namespace kestrova {
namespace {

TEST(SerialLineSettings, PortNameIsTheCharacterAfterComForTheNumber) {
  const struct {
    std::int32_t port;
    const char* name;
  } kCases[] = {{1, "COM1:"}, {2, "COM2:"}, {9, "COM9:"}, {0, "COM0:"}, {10, "COM::"}};
  for (const auto& c : kCases) EXPECT_EQ(PortName(c.port), c.name) << c.port;
}

TEST(SerialLineSettings, DevicePathNamesEveryPortNumberInFull) {
  const struct {
    std::int32_t port;
    const char* path;
  } kCases[] = {{2, "\\\\.\\COM2"}, {10, "\\\\.\\COM10"}, {255, "\\\\.\\COM255"}};
  for (const auto& c : kCases) EXPECT_EQ(PortDevicePath(c.port), c.path) << c.port;
}

TEST(SerialLineSettings, RemoteIs1200Baud7BitsRtsOnDtrOffOnCom2) {
  const LineSettings remote = RemoteLineSettings();
  EXPECT_EQ(remote.flags, 4096u);
  EXPECT_EQ(remote.com_port, 2);
  EXPECT_EQ(DescribeLineSettings(remote),
            "1200 baud, 7 data bits, no parity, 1 stop bit, RTS on, DTR off");
  EXPECT_EQ(DescribeLineSettings(LineSettings{}),
            "9600 baud, 8 data bits, no parity, 1 stop bit, RTS off, DTR off");
  LineSettings other;
  other.bits = 0x105;  // only the low byte counts
  other.parity = Parity::kMark;
  other.stop_bits = StopBits::kTwo;
  other.flags = (2u << kDtrControlShift) | (3u << kRtsControlShift);
  EXPECT_EQ(DescribeLineSettings(other),
            "9600 baud, 5 data bits, mark parity, 2 stop bits, RTS toggle, DTR handshake");
  // A byte that no setting names reads as the default, never past the end of the names.
  other.parity = static_cast<Parity>(4);
  other.stop_bits = static_cast<StopBits>(200);
  EXPECT_EQ(DescribeLineSettings(other),
            "9600 baud, 5 data bits, no parity, 1 stop bit, RTS toggle, DTR handshake");
}

}  // namespace
}  // namespace kestrova
