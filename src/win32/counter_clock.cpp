#include "win32/counter_clock.h"

#include <cmath>

namespace kestrova::win32 {
namespace {

// The last part of a wait, at most this long, is slept instead of waited on the message queue.
constexpr std::int64_t kSleptMs = 2;

}  // namespace

bool WaitForMessage(DWORD timeout_ms) {
  // MWMO_INPUTAVAILABLE: a message already in the queue ends the wait too, not only a new one.
  return MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
         WAIT_TIMEOUT;
}

CounterClock::CounterClock() {
  LARGE_INTEGER frequency;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart >= 1000) {
    frequency_ = frequency.QuadPart;
  }
  // The native sleep takes its time in 100 ns units, where Sleep takes whole milliseconds.
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    delay_execution_ = reinterpret_cast<DelayExecution>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDelayExecution")));
  }
}

std::int64_t CounterClock::Counts() const {
  LARGE_INTEGER counts;
  QueryPerformanceCounter(&counts);
  return counts.QuadPart;
}

double CounterClock::Milliseconds() const {
  if (frequency_ == 0) return static_cast<double>(GetTickCount64());
  const std::int64_t counts = Counts();
  // In two parts, so that the whole seconds keep every digit however long the system has run.
  const std::int64_t whole_seconds = counts / frequency_;
  return static_cast<double>(whole_seconds) * 1000 +
         static_cast<double>(counts % frequency_) * 1000 / static_cast<double>(frequency_);
}

std::int64_t CounterClock::CountsAt(double ms) const {
  const double seconds = std::floor(ms / 1000);
  return static_cast<std::int64_t>(seconds) * frequency_ +
         static_cast<std::int64_t>(
             std::ceil((ms - seconds * 1000) * static_cast<double>(frequency_) / 1000));
}

void CounterClock::SleepCounts(std::int64_t counts) const {
  if (delay_execution_ == nullptr || counts <= 0) return;
  LARGE_INTEGER interval;
  interval.QuadPart = -((counts * 10'000'000 + frequency_ - 1) / frequency_);  // relative, 100 ns
  delay_execution_(FALSE, &interval);
}

bool CounterClock::WaitForMessagesUntil(std::int64_t target) const {
  for (;;) {
    const std::int64_t left = target - Counts();
    if (left <= 0) return false;
    const std::int64_t left_ms = left * 1000 / frequency_;
    if (left_ms < kSleptMs) {
      SleepCounts(left);
      return false;
    }
    // It ends up to a millisecond late, which leaves at most kSleptMs to sleep.
    if (WaitForMessage(static_cast<DWORD>(left_ms - 1))) return true;
  }
}

}  // namespace kestrova::win32
