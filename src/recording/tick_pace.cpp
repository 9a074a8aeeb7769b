#include "recording/tick_pace.h"

namespace kestrova {
namespace {

// Windows' tick count moves in steps of 15 or 16 ms; a smaller step means a finer clock.
constexpr std::uint32_t kFinestWindowsStepMs = 15;
constexpr std::uint64_t kWindowsTicksPerSecond = 64;

}  // namespace

bool TickReached(std::uint32_t tick, std::uint32_t due) {
  return static_cast<std::int32_t>(tick - due) >= 0;
}

std::uint32_t NextWindowsTick(std::uint32_t tick) {
  // Boundary k lies at floor(k * 1000 / 64); the first one above `tick` has the smallest k with
  // k * 1000 / 64 >= tick + 1. Past 2^32 it wraps, as the tick count does.
  const std::uint64_t k = ((std::uint64_t{tick} + 1) * kWindowsTicksPerSecond + 999) / 1000;
  return static_cast<std::uint32_t>(k * 1000 / kWindowsTicksPerSecond);
}

std::int64_t CounterMilliseconds(std::int64_t counts, std::int64_t frequency) {
  // In two parts, so that counts * 1000 cannot overflow however long the system has run.
  return counts / frequency * 1000 + counts % frequency * 1000 / frequency;
}

std::int64_t FirstCountOfMillisecond(std::int64_t ms, std::int64_t frequency) {
  return ms / 1000 * frequency + (ms % 1000 * frequency + 999) / 1000;
}

bool TickIsCounterMillisecond(std::uint32_t previous_tick, std::uint32_t tick,
                              std::int64_t counter_ms) {
  const std::uint32_t step = tick - previous_tick;
  const std::uint32_t lead = static_cast<std::uint32_t>(counter_ms) - tick;
  return step > 0 && step < kFinestWindowsStepMs && lead <= 1;
}

void TickPace::Reset() {
  last_reading_.reset();
  fine_clock_ = false;
}

void TickPace::Note(std::uint32_t tick) {
  if (last_reading_) {
    const std::uint32_t step = tick - *last_reading_;
    if (step > 0 && step < kFinestWindowsStepMs) fine_clock_ = true;
  }
  last_reading_ = tick;
}

std::uint32_t TickPace::NextDue(std::uint32_t pass_tick) const {
  return fine_clock_ ? NextWindowsTick(pass_tick) : pass_tick + 1;
}

}  // namespace kestrova
