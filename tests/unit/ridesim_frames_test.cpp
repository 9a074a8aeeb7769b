#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels/capture_strip.h"
#include "ride_frames.h"

namespace kestrova::ridesim {
namespace {

// A clock the test moves, a screen that counts what it is given and a log kept in memory.
class ScriptedOutput final : public FrameOutput {
 public:
  double NowMs() override { return now_ms; }
  void Show(const PixelRect&) override { ++shown_rects; }
  void Present() override {
    now_ms += present_ms;
    ++presents;
  }
  void LogFrame(std::string_view line) override { lines.emplace_back(line); }

  double now_ms = 0;
  double present_ms = 0.5;  // how long a frame takes to reach the display
  int shown_rects = 0;
  int presents = 0;
  std::vector<std::string> lines;
};

class Strip {
 public:
  Strip() : bytes_(kStripWidth * kStripHeight * 3, 0) {}
  PixelSurface Surface() { return {bytes_.data(), kStripWidth * 3, kStripWidth, kStripHeight}; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Speed climbs a unit a millisecond; the G values stay put after the first tenth of a second.
RideProfile Ramp() {
  return RideProfile(
      {{0, {1.0, 0.5, -0.2, 0}}, {100, {1.2, 0.5, -0.2, 100}}, {999, {1.2, 0.5, -0.2, 999}}});
}

TEST(RideFrames, EveryFrameThatChangesTheStripIsShownAndLoggedWithItsTimesLateOrNot) {
  RidePlayer player(Ramp(), {});
  Strip strip;
  RideFrames frames(player, ShiftedLayout(0), strip.Surface());
  frames.PaintAll();
  ScriptedOutput out;
  frames.StartClock(1000);

  // On time at 60 a second, then a frame 48 ms late, then one at a fraction of a millisecond.
  for (const double at : {1016.25, 1032.9, 1097.0, 1113.4}) {
    out.now_ms = at;
    EXPECT_TRUE(frames.ShowFrame(out)) << at;
  }
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "16 16 16.250 16.750 10 5 -2\n",
                           "32 32 32.900 33.400 11 5 -2\n",
                           "97 97 97.000 97.500 12 5 -2\n",
                           "113 113 113.400 113.900 12 5 -2\n",
                       }));
  EXPECT_EQ(out.presents, 4) << "each frame reaches the display before its line is written";
  EXPECT_EQ(out.shown_rects, 4 + 2) << "the speed every time, the vertical when it changed";
}

TEST(RideFrames, AFrameThatChangesNothingShowsAndLogsNothing) {
  RidePlayer player(Ramp(), {});
  Strip strip;
  RideFrames frames(player, ShiftedLayout(0), strip.Surface());
  frames.PaintAll();
  ScriptedOutput out;
  frames.StartClock(0);
  out.now_ms = 0.6;  // not a whole millisecond of ride yet
  EXPECT_FALSE(frames.ShowFrame(out));
  player.HandleKey('P');
  out.now_ms = 40;
  EXPECT_FALSE(frames.ShowFrame(out)) << "a paused ride";
  player.HandleKey('P');
  out.now_ms = 56;
  EXPECT_TRUE(frames.ShowFrame(out));
  EXPECT_EQ(out.presents, 1);
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0], "16 16 56.000 56.500 10 5 -2\n")
      << "the pause held the ride; the log's times stay on the clock";
}

TEST(RideFrames, NextFrameIsDueOnTheRatesOwnTimesAfterALateOne) {
  struct Case {
    double period_ms, painted_ms, due_ms;
  };
  const double sixtieth = 1000.0 / 60;
  const Case cases[] = {
      {sixtieth, 100, 100 + sixtieth},                       // the first frame, at the start
      {sixtieth, 100 + sixtieth, 100 + 2 * sixtieth},        // exactly on its time
      {sixtieth, 100 + sixtieth + 0.3, 100 + 2 * sixtieth},  // a little late
      {sixtieth, 140, 150},  // past the next one's time: the one after
      {16, 164, 180},        // 62.5 a second
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NextFrameDue(100, c.period_ms, c.painted_ms), c.due_ms, 1e-9)
        << c.period_ms << " " << c.painted_ms;
  }
}

}  // namespace
}  // namespace kestrova::ridesim
