// The serial port over the Windows communications calls: the line-settings record field by
// field, ports that do not open, reads with no port, and a remote without its port (Windows build
// only; bytes through a real port are checked end to end through kestrova-cli.exe remote --port).

#ifdef _WIN32
#include "serial/serial_port_win32.h"

#include <gtest/gtest.h>

#include "serial/serial_mouse_win32.h"

namespace kestrova {
namespace {

TEST(SerialPortWin32, RemoteLineSettingsRecordFieldByField) {
  const DCB dcb = SerialPort::LineSettingsRecord(RemoteLineSettings());
  EXPECT_EQ(dcb.DCBlength, 28u);
  EXPECT_EQ(dcb.BaudRate, 1200u);
  EXPECT_EQ(dcb.fRtsControl, unsigned{RTS_CONTROL_ENABLE});
  EXPECT_EQ(dcb.fDtrControl, unsigned{DTR_CONTROL_DISABLE});
  // Nothing else of the flag word: no parity check, no flow control of any kind.
  EXPECT_EQ(dcb.fBinary | dcb.fParity | dcb.fOutxCtsFlow | dcb.fOutxDsrFlow | dcb.fDsrSensitivity |
                dcb.fTXContinueOnXoff | dcb.fOutX | dcb.fInX | dcb.fErrorChar | dcb.fNull |
                dcb.fAbortOnError,
            0u);
  EXPECT_EQ(dcb.ByteSize, 7);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
  EXPECT_EQ(dcb.XonLim | dcb.XoffLim | dcb.wReserved | dcb.wReserved1, 0);
  EXPECT_EQ(dcb.XonChar | dcb.XoffChar | dcb.ErrorChar | dcb.EofChar | dcb.EvtChar, 0);
}

TEST(SerialPortWin32, EverySettingReachesItsField) {
  const struct {
    Parity parity;
    StopBits stop_bits;
    BYTE parity_code, stop_code;
  } kCases[] = {{Parity::kNone, StopBits::kOne, NOPARITY, ONESTOPBIT},
                {Parity::kOdd, StopBits::kOneAndHalf, ODDPARITY, ONE5STOPBITS},
                {Parity::kEven, StopBits::kTwo, EVENPARITY, TWOSTOPBITS},
                {Parity::kMark, StopBits::kOne, MARKPARITY, ONESTOPBIT},
                // Bytes no setting names take the defaults.
                {static_cast<Parity>(4), static_cast<StopBits>(3), NOPARITY, ONESTOPBIT}};
  for (const auto& c : kCases) {
    LineSettings settings;
    settings.parity = c.parity;
    settings.stop_bits = c.stop_bits;
    settings.bits = 0x308;
    settings.xon = 17;
    settings.xoff = 19;
    settings.flags = 0x3;  // binary mode and parity checking
    const DCB dcb = SerialPort::LineSettingsRecord(settings);
    EXPECT_EQ(dcb.Parity, c.parity_code);
    EXPECT_EQ(dcb.StopBits, c.stop_code);
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.XonChar, 17);
    EXPECT_EQ(dcb.XoffChar, 19);
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fParity, 1u);
    EXPECT_EQ(dcb.fRtsControl, 0u);
  }
}

TEST(SerialPortWin32, PortsThatDoNotOpenReadNothing) {
  SerialPort port;
  EXPECT_EQ(port.ReadByte(), -1);  // never opened
  EXPECT_EQ(port.handle(), nullptr);
  for (int number : {0, 10}) {  // COM0: and COM:: name no port
    port.settings.com_port = number;
    EXPECT_FALSE(port.OpenPort()) << number;
    EXPECT_EQ(port.handle(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.ReadByte(), -1);
    port.ClosePort();
    EXPECT_EQ(port.handle(), nullptr);
  }
}

// Without its port the remote has nothing to scan: its timer must not wake the program 100 times
// a second for nothing.
TEST(SerialPortWin32, ARemoteWhosePortDoesNotOpenKeepsNoTimer) {
  LineSettings settings = RemoteLineSettings();
  settings.com_port = 0;  // COM0: names no port
  SerialMouseWin32 remote(settings);
  EXPECT_FALSE(remote.port().is_open());
  EXPECT_FALSE(remote.mouse().enabled());
}

}  // namespace
}  // namespace kestrova
#endif
