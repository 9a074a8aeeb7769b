#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recording/tick_pace.h"

namespace kestrova {
namespace {

TEST(TickPace, WindowsTicksFallEvery15Point625Milliseconds) {
  const std::uint32_t cases[][2] = {
      {0, 15},          {14, 15},
      {15, 31},         {30, 31},
      {31, 46},         {999, 1000},
      {1000, 1015},     {4294967280u, 4294967281u},  // the last boundary before the wrap
      {4294967281u, 0}, {0xFFFFFFFFu, 0},            // after it, the count wraps to 0
  };
  for (const auto& c : cases) EXPECT_EQ(NextWindowsTick(c[0]), c[1]) << c[0];
}

TEST(TickPace, TickReachedCountsAcrossTheWrap) {
  EXPECT_TRUE(TickReached(5, 5));
  EXPECT_TRUE(TickReached(6, 5));
  EXPECT_FALSE(TickReached(4, 5));
  EXPECT_TRUE(TickReached(2, 0xFFFFFFF0u));
  EXPECT_FALSE(TickReached(0xFFFFFFF0u, 2));
}

// Where the tick count is a performance counter's millisecond, waits aim at a millisecond's first
// count: exactly the count at which the millisecond begins, for counters of any rate, however
// long the system has run.
TEST(CounterClock, AMillisecondBeginsAtItsFirstCount) {
  const std::int64_t kFrequencies[] = {1000, 3'579'545, 10'000'000, 2'343'750'000};
  const std::int64_t kMilliseconds[] = {0, 1, 15, 999, 1000, 4'294'967'296, 86'400'000'000};
  for (const std::int64_t frequency : kFrequencies) {
    for (const std::int64_t ms : kMilliseconds) {
      const std::int64_t first = FirstCountOfMillisecond(ms, frequency);
      EXPECT_EQ(CounterMilliseconds(first, frequency), ms) << frequency << " " << ms;
      if (ms > 0) {
        EXPECT_EQ(CounterMilliseconds(first - 1, frequency), ms - 1) << frequency;
      }
    }
  }
}

TEST(CounterClock, TheTickCountIsTheCounterMillisecondOnlyInFineStepsItKeepsUpWith) {
  const struct {
    const char* what;
    std::uint32_t previous, tick;
    std::int64_t counter_ms;
    bool counter_millisecond;
  } kCases[] = {
      {"fine steps, level with the counter", 1000, 1002, 1002, true},
      {"fine steps, the counter a millisecond on", 1000, 1014, 1015, true},
      {"Windows' step of 15 ms", 1000, 1015, 1015, false},
      {"Windows' step of 16 ms", 1000, 1016, 1016, false},
      {"no step", 1000, 1000, 1000, false},
      {"the counter two milliseconds on", 1000, 1002, 1004, false},
      {"the counter behind", 1000, 1002, 1001, false},
      {"another origin", 1000, 1002, 5'000'000, false},
      {"across the wrap", 0xFFFFFFFFu, 1, 4'294'967'297, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TickIsCounterMillisecond(c.previous, c.tick, c.counter_ms), c.counter_millisecond)
        << c.what;
  }
}

struct ClockCase {
  const char* what;
  std::vector<std::uint32_t> readings;
  bool fine;
};

TEST(TickPace, TheClockIsLearntFromItsSteps) {
  const ClockCase cases[] = {
      {"no step yet", {1000, 1000, 1000}, false},
      {"a step of 1 ms", {1000, 1000, 1001}, true},
      {"a step of 14 ms", {1000, 1014}, true},
      {"Windows' steps of 15 and 16 ms", {1000, 1015, 1015, 1031, 1046}, false},
      {"long passes under Wine tell nothing", {1000, 1020, 1041}, false},
      {"a step of 1 ms across the wrap", {0xFFFFFFFFu, 0}, true},
      {"a reading going back", {1005, 1000}, false},
  };
  for (const ClockCase& c : cases) {
    TickPace pace;
    pace.Reset();
    for (std::uint32_t reading : c.readings) pace.Note(reading);
    EXPECT_EQ(pace.fine_clock(), c.fine) << c.what;
    // Paced to Windows' ticks on a fine clock; otherwise due at the next change.
    EXPECT_EQ(pace.NextDue(1000), c.fine ? 1015u : 1001u) << c.what;
  }
}

TEST(TickPace, ANewRecordingLearnsTheClockAgain) {
  TickPace pace;
  pace.Note(1000);
  pace.Note(1001);
  ASSERT_TRUE(pace.fine_clock());
  pace.Reset();
  EXPECT_FALSE(pace.fine_clock());
  pace.Note(5000);  // no step from the last recording's reading
  EXPECT_FALSE(pace.fine_clock());
}

}  // namespace
}  // namespace kestrova
