#pragma once
// One COM port over the Windows communications calls: opened by number with the line settings it
// holds, read one byte at a time without ever waiting (one overlapped one-byte read is kept
// outstanding between calls), purged and closed. It never writes to the port.

#include "serial/line_settings.h"
#include "serial/serial_mouse.h"
#include "win32/win32_api.h"

namespace kestrova {

class SerialPort final : public ByteSource {
 public:
  LineSettings settings;  // taken by the next OpenPort; an open port keeps the ones it opened with

  SerialPort() = default;
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Closes an open port first. False when the port cannot be opened (it does not exist or is in
  // use; GetLastError says why): handle() is then INVALID_HANDLE_VALUE. Settings the driver
  // refuses are not looked at: the port still counts as open.
  bool OpenPort();
  // The same for the port at a device path (PortDevicePath), with the same settings.
  bool OpenDevice(const std::string& device_path);
  // Purges and closes the port when one is open; handle() is null afterwards in every case.
  void ClosePort();
  // The next received byte (0..255), or -1 when none has arrived or no port is open. A byte that
  // completes the outstanding read is returned by the first call after it arrived; a read that
  // completes empty (the port has time-outs) gives -1 and the next call starts another. A read
  // that ends in an error stays outstanding: -1 until the port is opened again.
  int ReadByte() override;

  HANDLE handle() const { return handle_; }
  bool is_open() const { return open_; }

  // The line-settings record that `settings` gives, field by field.
  static DCB LineSettingsRecord(const LineSettings& settings);

 private:
  // Cancels the outstanding read and waits until the system has let go of its buffer.
  void EndOutstandingRead();

  HANDLE handle_ = nullptr;
  HANDLE read_event_ = nullptr;  // the overlapped read's event, made by OpenPort
  OVERLAPPED read_{};
  unsigned char received_ = 0;  // every byte passes through here
  bool open_ = false;
  bool read_pending_ = false;
};

}  // namespace kestrova
