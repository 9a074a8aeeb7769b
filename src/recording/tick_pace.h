#pragma once
// When the recording loop's next pass is due. Windows' tick count moves 64 times a second and the
// loop takes a pass at every change of it. Where the tick count moves far more often (every
// millisecond under Wine), a pass at every change would mean hundreds of passes a second for a
// simulator that draws about 62 frames: there the passes keep to the instants at which Windows'
// own clock would have changed, so that recordings have the same density on both. Which clock
// runs is learnt from the readings: on Windows' clock two readings differ by 15 ms or more, or
// not at all.

#include <cstdint>
#include <optional>

namespace kestrova {

// Whether `tick` has reached `due`, in wrapping 32-bit tick arithmetic.
bool TickReached(std::uint32_t tick, std::uint32_t due);

// The first tick count after `tick` at which a 64-a-second clock changes: the boundaries lie at
// k * 15.625 ms, rounded down, as the values of Windows' tick count do.
std::uint32_t NextWindowsTick(std::uint32_t tick);

// A performance counter that runs at `frequency` counts a second (at least 1000), read in
// milliseconds: the millisecond that `counts` lies in, and the first count of millisecond `ms`.
std::int64_t CounterMilliseconds(std::int64_t counts, std::int64_t frequency);
std::int64_t FirstCountOfMillisecond(std::int64_t ms, std::int64_t frequency);

// Whether a tick count read just after a wait, `tick`, is the millisecond of the counter read
// right after it, `counter_ms`: it has moved from `previous_tick` in a step finer than Windows'
// own, and the counter leads it by less than two milliseconds.
bool TickIsCounterMillisecond(std::uint32_t previous_tick, std::uint32_t tick,
                              std::int64_t counter_ms);

class TickPace {
 public:
  // A new recording: the clock is taken for Windows' own until a reading shows otherwise.
  void Reset();
  // Every reading of the tick count, in the order taken.
  void Note(std::uint32_t tick);
  // Whether the tick count has been seen to move in steps smaller than Windows' own.
  bool fine_clock() const { return fine_clock_; }
  // The tick count at which the pass after one taken at `pass_tick` is due.
  std::uint32_t NextDue(std::uint32_t pass_tick) const;

 private:
  std::optional<std::uint32_t> last_reading_;
  bool fine_clock_ = false;
};

}  // namespace kestrova
