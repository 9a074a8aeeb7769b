#include "serial/serial_port_win32.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "win32/wide_text.h"

namespace kestrova {
namespace {

constexpr DWORD kQueueBytes = 8192;
constexpr DWORD kReceiveAndSendEmpty = EV_RXCHAR | EV_TXEMPTY;
constexpr DWORD kAbortBoth = PURGE_TXABORT | PURGE_RXABORT;
// How long closing waits for a cancelled read to let go of its buffer.
constexpr DWORD kCancelWaitMs = 1000;

static_assert(sizeof(DCB) == 28, "the line-settings record is 28 bytes");

// The line-settings record's codes, in the order of the enums.
constexpr std::array<BYTE, 4> kParityCodes = {NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY};
constexpr std::array<BYTE, 3> kStopBitsCodes = {ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS};

}  // namespace

SerialPort::~SerialPort() {
  ClosePort();
  if (read_event_ != nullptr) CloseHandle(read_event_);
}

DCB SerialPort::LineSettingsRecord(const LineSettings& settings) {
  DCB record;
  std::memset(&record, 0, sizeof record);
  record.DCBlength = sizeof record;
  record.BaudRate = static_cast<DWORD>(settings.baud_rate);
  // The word of bit fields after BaudRate takes the flags whole.
  std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DCB, BaudRate) + sizeof(DWORD),
              &settings.flags, sizeof settings.flags);
  record.ByteSize = static_cast<BYTE>(settings.bits & 0xFF);
  record.Parity = EntryFor(kParityCodes, settings.parity);
  record.StopBits = EntryFor(kStopBitsCodes, settings.stop_bits);
  record.XonChar = settings.xon;
  record.XoffChar = settings.xoff;
  return record;
}

bool SerialPort::OpenPort() {
  return OpenDevice(PortName(settings.com_port));
}

bool SerialPort::OpenDevice(const std::string& device_path) {
  if (open_) ClosePort();
  handle_ = CreateFileW(win32::WideFromUtf8(device_path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                        nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) return false;

  DCB record = LineSettingsRecord(settings);
  // A port that refuses its queue sizes or settings still counts as open; its time-outs stay as
  // they are.
  SetupComm(handle_, kQueueBytes, kQueueBytes);
  SetCommState(handle_, &record);
  if (read_event_ == nullptr) read_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  read_ = OVERLAPPED{};
  read_.hEvent = read_event_;
  SetCommMask(handle_, kReceiveAndSendEmpty);
  read_pending_ = false;
  open_ = true;
  return true;
}

void SerialPort::EndOutstandingRead() {
  if (!read_pending_) return;
  // The read writes into this object: it must be over before the handle goes or the object dies.
  CancelIo(handle_);
  if (!HasOverlappedIoCompleted(&read_)) WaitForSingleObject(read_event_, kCancelWaitMs);
  read_pending_ = false;
}

void SerialPort::ClosePort() {
  if (open_) {
    PurgeComm(handle_, kAbortBoth);  // also ends the outstanding read
    EndOutstandingRead();
    CloseHandle(handle_);
  }
  open_ = false;
  handle_ = nullptr;
}

int SerialPort::ReadByte() {
  if (!open_) return -1;
  DWORD count = 0;
  if (read_pending_) {
    if (!GetOverlappedResult(handle_, &read_, &count, FALSE)) return -1;
    read_pending_ = false;
    // A read that a time-out of the port ended brought no byte: the old one must not come again.
    return count == 1 ? received_ : -1;
  }
  if (ReadFile(handle_, &received_, 1, &count, &read_) && count == 1) return received_;
  // Pending, or failed at once: either way nothing more comes through this read.
  read_pending_ = true;
  return -1;
}

}  // namespace kestrova
