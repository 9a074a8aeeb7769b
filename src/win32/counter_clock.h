#pragma once
// The performance counter as a clock for waits finer than a millisecond. A wait on the message
// queue ends on whole milliseconds of the system (under Wine, up to 2 ms after the time it aims
// at); the clock waits on the queue for all but the last part and sleeps that part with the native
// sleep, which counts in 100 ns units and asks no server.

#include <cstdint>

#include "win32/win32_api.h"

namespace kestrova::win32 {

class CounterClock {
 public:
  CounterClock();

  // Whether there is a counter and a fine sleep; without them the other calls do nothing useful.
  bool ok() const { return frequency_ != 0 && delay_execution_ != nullptr; }
  std::int64_t frequency() const { return frequency_; }
  std::int64_t Counts() const;
  // The counter in milliseconds, with their fraction.
  double Milliseconds() const;
  // The first count at or after millisecond `ms` of Milliseconds().
  std::int64_t CountsAt(double ms) const;

  // Sleeps `counts` of the counter, waking for nothing.
  void SleepCounts(std::int64_t counts) const;
  // Blocks until the counter reaches `target` or a message is in the queue; true for a message.
  bool WaitForMessagesUntil(std::int64_t target) const;

 private:
  std::int64_t frequency_ = 0;  // counts a second; 0 when there is no counter
  using DelayExecution = LONG(WINAPI*)(BOOLEAN alertable, PLARGE_INTEGER interval);
  DelayExecution delay_execution_ = nullptr;
};

// Waits up to `timeout_ms` for a message; a message already in the queue ends it at once. True
// for a message.
bool WaitForMessage(DWORD timeout_ms);

}  // namespace kestrova::win32
