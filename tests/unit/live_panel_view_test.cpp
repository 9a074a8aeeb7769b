/*
 * Checks the functions that decide what a live panel shows and where its window opens. The first
 * tests build run flags, limits and a small store by hand and compare the state, verdict or text
 * derived from them; the figures are also held against a ride report computed from the same store.
 * The placement tests work on plain rectangles of left, top, right and bottom, so they need no
 * real screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "live/live_view.h"
#include "report/ride_report.h"

namespace kestrova {
namespace {

TEST(LivePanelView, TheLoopsStateFromItsFlags) {
  struct Case {
    bool active, hold;
    LiveLoopState state;
  };
  // The hold flag counts only while recording is active, so both inactive rows give kStopped.
  const Case cases[] = {{false, false, LiveLoopState::kStopped},
                        {false, true, LiveLoopState::kStopped},
                        {true, false, LiveLoopState::kRecording},
                        {true, true, LiveLoopState::kHolding}};
  for (const Case& c : cases) {
    RunFlags flags;
    flags.recording_active = c.active;
    flags.pause_hold = c.hold;
    EXPECT_EQ(ReadLoopState(flags), c.state) << c.active << c.hold;
  }
  EXPECT_EQ(LoopStateText(LiveLoopState::kStopped), "Not recording: the ride in the store");
}

TEST(LivePanelView, BeyondTheLimitsAsTheLoopComparesThem) {
  PerChannel<ChannelLimits> limits = DefaultLimits();
  limits[kVertical] = {49, -20};  // 4.9 and -2.0 G
  // The comparison is strict, so a value equal to its limit is not beyond it. 4.9f lies just above
  // 4.9, so comparing it with 4.9 in double precision would already report it as beyond.
  EXPECT_FALSE(BeyondLimit(kVertical, 4.9f, limits));
  EXPECT_TRUE(BeyondLimit(kVertical, 4.9001f, limits));
  EXPECT_FALSE(BeyondLimit(kVertical, -2.0f, limits));
  EXPECT_TRUE(BeyondLimit(kVertical, -2.01f, limits));
  EXPECT_FALSE(BeyondLimit(kSpeed, 1e9f, limits)) << "speed has no limits";
}

TEST(LivePanelView, FiguresSinceStartAreTheReportsOwn) {
  SampleStore store;
  // 1 s of riding at 16 ms, a hold of 3 s, then airtime: the hold is no riding time.
  const Sample samples[] = {{0, 1.0f, 0.5f, 0, 30},      {16, 3.5f, -1.25f, 0, 40},
                            {32, 1.0f, 0.0f, 0, 45},     {3032, -0.5f, 0.0f, 0, 50},
                            {3048, -0.25f, 0.0f, 0, 52}, {3064, 1.0f, 0.25f, 0, 51}};
  for (const Sample& s : samples) store.slots[store.count++] = s;
  PerChannel<ChannelLimits> limits = DefaultLimits();
  RideReportOptions options;
  options.limits = limits;
  const RideReport live = LiveRideReport(store, limits);
  const RideReport report = ComputeRideReport(store, options);
  EXPECT_EQ(live.duration_ms, report.duration_ms);
  EXPECT_EQ(live.airtime.total_ms, report.airtime.total_ms);
  EXPECT_EQ(live.highest[kSpeed].value, report.highest[kSpeed].value);
  // Riding adds the four steps of 16 ms, 64 ms in all, shown as 0.1; with the hold counted it
  // would read 3.1. Lat shows the value farthest from zero with its sign, so -1.25 wins over 0.5.
  EXPECT_EQ(SinceStartText(live, true),
            "Top 52.0 mph  Vert 3.5/-0.5 G  Lat -1.2 G  Air 0.0 s  Riding 0.1 s");
  // A report without samples shows dashes for its extremes but zeros for its two durations.
  EXPECT_EQ(SinceStartText(RideReport{}, false),
            "Top - km/h  Vert -/- G  Lat - G  Air 0.0 s  Riding 0.0 s");
}

TEST(LivePanelView, OpensClearOfTheStripAndTheButtons) {
  const ScreenRect screen{0, 0, 1280, 1024};
  const ScreenRect main_window{119, 33, 975, 713};
  const ScreenRect buttons{119, 33, 975, 180};
  const ScreenRect strip = StripOf({0, 0, 640, 480});
  const std::vector<ScreenRect> keep_clear = {strip, buttons};
  struct Case {
    const char* what;
    std::vector<ScreenRect> areas;
    int width, height;
    ScreenRect place;
  };
  // Panels keep a gap of 8 pixels. Beside the window starts at 975 + 8 = 983, so a width of 290
  // ends at 1273 and fits into 1280; a width of 400 would end at 1383 and goes below, at 713 + 8 =
  // 721. The 480 by 400 panel fits neither way on the one screen, so it takes 1280 - 480 and 1024
  // - 400.
  const Case cases[] = {
      {"a second screen of its own",
       {screen, {1280, 0, 2560, 1024}},
       480,
       400,
       {1288, 8, 1768, 408}},
      {"beside the window", {screen}, 290, 300, {983, 33, 1273, 333}},
      {"below it", {screen}, 400, 300, {119, 721, 519, 1021}},
      {"the screen's corner", {screen}, 480, 400, {800, 624, 1280, 1024}},
      {"no screen known", {}, 100, 100, {983, 33, 1083, 133}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect place = FirstPanelPlace(c.areas, main_window, keep_clear, c.width, c.height);
    EXPECT_EQ(place, c.place);
    EXPECT_FALSE(place.Overlaps(strip));
    EXPECT_FALSE(place.Overlaps(buttons));
  }
}

TEST(LivePanelView, AKeptPlaceIsRestoredOnlyOnAScreenThatExists) {
  const std::vector<ScreenRect> screens = {{0, 0, 1280, 1024}};
  EXPECT_TRUE(PlaceOnScreens({800, 600, 1280, 1000}, screens));
  // 80 pixels of the width are still on the screen here and 30 in the next check, so the reach
  // asked for lies between the two.
  EXPECT_TRUE(PlaceOnScreens({1200, 600, 1700, 1000}, screens)) << "its title bar in reach";
  EXPECT_FALSE(PlaceOnScreens({1250, 600, 1750, 1000}, screens)) << "too little in reach";
  EXPECT_FALSE(PlaceOnScreens({1300, 10, 1800, 400}, screens)) << "a second screen since removed";
  EXPECT_FALSE(PlaceOnScreens({100, -20, 600, 400}, screens)) << "its title bar above the screen";
  EXPECT_FALSE(PlaceOnScreens({100, 100, 100, 400}, screens)) << "no size";
}

}  // namespace
}  // namespace kestrova
