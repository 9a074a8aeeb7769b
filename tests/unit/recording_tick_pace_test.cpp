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
