#include "recording/tick_clock_win32.h"

#include "recording/recording_ports.h"
#include "recording/tick_pace.h"

namespace kestrova {
namespace {

// A wait on the server that no message ends.
void ServerWait(DWORD timeout_ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, 0, 0);
}

constexpr int kDetectionRounds = 3;
constexpr DWORD kDetectionWaitMs = 2;

}  // namespace

void TickClockWin32::Detect() {
  reads_counter_ = false;
  if (!counter_.ok()) return;
  // Ending a wait refreshes the server's copy of the tick count, so the value read just after one
  // is current. Messages waiting for the recording's first pump must not end these waits.
  ServerWait(0);
  DWORD previous = GetTickCount();
  for (int round = 0; round < kDetectionRounds; ++round) {
    ServerWait(kDetectionWaitMs);
    const DWORD tick = GetTickCount();
    const std::int64_t counter_ms = CounterMilliseconds(counter_.Counts(), counter_.frequency());
    if (!TickIsCounterMillisecond(previous, tick, counter_ms)) {
      return;
    }
    previous = tick;
  }
  reads_counter_ = true;
}

std::uint32_t TickClockWin32::Now() {
  if (!reads_counter_) return GetTickCount();
  last_ms_ = CounterMilliseconds(counter_.Counts(), counter_.frequency());
  return static_cast<std::uint32_t>(last_ms_);
}

bool TickClockWin32::WaitForMessages(std::uint32_t timeout_ms) {
  if (timeout_ms == kWaitForever) return win32::WaitForMessage(INFINITE);
  if (!reads_counter_) return win32::WaitForMessage(timeout_ms);
  return counter_.WaitForMessagesUntil(
      FirstCountOfMillisecond(last_ms_ + timeout_ms, counter_.frequency()));
}

}  // namespace kestrova
