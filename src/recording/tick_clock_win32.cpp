#include "recording/tick_clock_win32.h"

#include "recording/recording_ports.h"
#include "recording/tick_pace.h"

namespace kestrova {
namespace {

// A wait on the server that no message ends.
void ServerWait(DWORD timeout_ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, 0, 0);
}

bool MessageWait(DWORD timeout_ms) {
  // MWMO_INPUTAVAILABLE: a message already in the queue ends the wait too, not only a new one.
  return MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
         WAIT_TIMEOUT;
}

constexpr int kDetectionRounds = 3;
constexpr DWORD kDetectionWaitMs = 2;
// The last part of a wait, at most this long, is slept instead of waited on the message queue.
constexpr std::int64_t kSleptMs = 2;

}  // namespace

TickClockWin32::TickClockWin32() {
  LARGE_INTEGER frequency;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart >= 1000) {
    frequency_ = frequency.QuadPart;
  }
  // The native sleep takes its time in 100 ns units, where Sleep takes whole milliseconds.
  if (HMODULE ntdll = GetModuleHandleA("ntdll.dll")) {
    delay_execution_ = reinterpret_cast<DelayExecution>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDelayExecution")));
  }
}

std::int64_t TickClockWin32::Counts() const {
  LARGE_INTEGER counts;
  QueryPerformanceCounter(&counts);
  return counts.QuadPart;
}

void TickClockWin32::Detect() {
  reads_counter_ = false;
  if (frequency_ == 0 || delay_execution_ == nullptr) return;
  // Ending a wait refreshes the server's copy of the tick count, so the value read just after one
  // is current. Messages waiting for the recording's first pump must not end these waits.
  ServerWait(0);
  DWORD previous = GetTickCount();
  for (int round = 0; round < kDetectionRounds; ++round) {
    ServerWait(kDetectionWaitMs);
    const DWORD tick = GetTickCount();
    if (!TickIsCounterMillisecond(previous, tick, CounterMilliseconds(Counts(), frequency_))) {
      return;
    }
    previous = tick;
  }
  reads_counter_ = true;
}

std::uint32_t TickClockWin32::Now() {
  if (!reads_counter_) return GetTickCount();
  last_ms_ = CounterMilliseconds(Counts(), frequency_);
  return static_cast<std::uint32_t>(last_ms_);
}

bool TickClockWin32::WaitForMessages(std::uint32_t timeout_ms) {
  if (timeout_ms == kWaitForever) return MessageWait(INFINITE);
  if (!reads_counter_) return MessageWait(timeout_ms);
  const std::int64_t target = FirstCountOfMillisecond(last_ms_ + timeout_ms, frequency_);
  for (;;) {
    const std::int64_t left = target - Counts();
    if (left <= 0) return false;
    const std::int64_t left_ms = left * 1000 / frequency_;
    if (left_ms < kSleptMs) {
      SleepCounts(left);
      return false;
    }
    // It ends up to a millisecond late, which leaves at most kSleptMs to sleep.
    if (MessageWait(static_cast<DWORD>(left_ms - 1))) return true;
  }
}

void TickClockWin32::SleepCounts(std::int64_t counts) const {
  LARGE_INTEGER interval;
  interval.QuadPart = -((counts * 10'000'000 + frequency_ - 1) / frequency_);  // relative, 100 ns
  delay_execution_(FALSE, &interval);
}

}  // namespace kestrova
