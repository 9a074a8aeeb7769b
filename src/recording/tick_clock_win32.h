#pragma once
// The tick count as a recording reads it, and its waits. On Windows GetTickCount moves 64 times a
// second and a wait of a few milliseconds ends close to its time. Under Wine the tick count is the
// millisecond of the performance counter, but read from a copy that the window server refreshes
// only when it runs: it can lag by up to 16 ms. And the server ends a wait only on a whole
// millisecond of its own, so a wait aimed at a millisecond ends up to 2 ms after it, and a pass a
// different time after each boundary. Where the tick count is found to be the counter's
// millisecond, the clock reads the counter itself and sleeps the last part of a wait to the
// counter's value, so that passes keep to the boundaries within a fraction of a millisecond.

#include <cstdint>

#include "win32/counter_clock.h"
#include "win32/win32_api.h"

namespace kestrova {

class TickClockWin32 {
 public:
  // Finds out whether the tick count is the counter's millisecond; it takes a few milliseconds.
  // Called with the timer resolution raised, as a recording starts.
  void Detect();
  bool reads_counter() const { return reads_counter_; }

  // The tick count: milliseconds, wrapping at 2^32.
  std::uint32_t Now();
  // Blocks until the tick count has moved `timeout_ms` past the value Now() gave last, or until
  // a message arrives (see RecordingPlatform::WaitForMessages); true for a message.
  bool WaitForMessages(std::uint32_t timeout_ms);

 private:
  win32::CounterClock counter_;
  bool reads_counter_ = false;
  std::int64_t last_ms_ = 0;  // the counter's millisecond Now() gave last, unwrapped
};

}  // namespace kestrova
