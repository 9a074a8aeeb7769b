#include "recording/recording_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recording_loop_fakes.h"

namespace kestrova {
namespace {

using testing::Invalid;
using testing::LoopRig;
using testing::Valid;

using Events = std::vector<std::string>;

TEST(RecordingLoop, StoresEveryValidPassWithItsTimeAndEndsWithStopProcessing) {
  LoopRig rig;
  rig.stop_after_passes = 4;
  rig.window.mph = true;
  rig.reader.script = [](int pass) {
    return pass == 3 ? Invalid() : Valid(0.5f * pass, -0.25f, 0.125f, 60);
  };
  rig.store->count = 77;  // left from an earlier recording
  rig.loop.Record();

  EXPECT_FALSE(rig.flags.recording_active);
  ASSERT_EQ(rig.store->count, 3);
  // The tick moves every millisecond: passes keep to Windows' 64 ticks a second, 15 or 16 ms
  // apart, the first at the start.
  const std::int32_t times[] = {0, 15, 46};
  const float verticals[] = {0.5f, 1.0f, 2.0f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rig.store->slots[k].time, times[k]) << k;
    EXPECT_EQ(rig.store->slots[k].vertical, verticals[k]) << k;
    EXPECT_EQ(rig.store->slots[k].lateral, -0.25f) << k;
    EXPECT_EQ(rig.store->slots[k].acceleration, 0.125f) << k;
    EXPECT_EQ(rig.store->slots[k].speed, 60.0f) << k;
  }
  EXPECT_EQ(rig.store->distance[1], static_cast<float>(60 * double{0.0014666667f} * 15));
  EXPECT_EQ(rig.Events("REC"), (Events{"#1 REC 0,0 19x9", "#2 REC 0,0 19x9", "#4 REC 0,0 19x9"}));
  EXPECT_EQ(rig.log.back(), "#4 redraw");
  EXPECT_EQ(rig.log[rig.log.size() - 2], "#4 repaint");
  EXPECT_EQ(rig.platform.unbalanced_surface_calls, 0);
  EXPECT_FALSE(rig.platform.surface_taken);
  EXPECT_EQ(rig.platform.passes_at_coarse_resolution, 0);
  EXPECT_FALSE(rig.platform.resolution_raised) << "restored at the end";
  EXPECT_EQ(rig.platform.unbalanced_resolution_calls, 0);
}

TEST(RecordingLoop, OptimizeDataCompactsAtTheEnd) {
  LoopRig rig;
  rig.reader.script = [](int) { return Valid(1, 0, 0, 30); };  // one run of equal G
  for (bool optimize : {false, true}) {
    rig.window.optimize = optimize;
    rig.Record(6);
    // Compacted, the run keeps its last sample, followed by the pending slot (zeros, unlike it).
    EXPECT_EQ(rig.store->count, optimize ? 2 : 6) << optimize;
    EXPECT_EQ(rig.store->slots[optimize ? 2 : 6].vertical, 0.0f) << optimize;
  }
}

TEST(RecordingLoop, StoppedBeforeAnyValidPassLeavesTheLastPassInSlotZero) {
  LoopRig rig;
  rig.stop_after_passes = 3;
  rig.reader.script = [](int pass) {
    return pass == 3 ? Valid(1, 2, kInvalidReading, 4) : Invalid();
  };
  rig.store->distance[0] = 12;
  rig.loop.Record();
  EXPECT_EQ(rig.store->count, 0);
  EXPECT_EQ(rig.store->slots[0].time, 31);
  EXPECT_EQ(rig.store->slots[0].vertical, 1.0f);
  EXPECT_EQ(rig.store->slots[0].acceleration, kInvalidReading);
  EXPECT_EQ(rig.store->distance[0], 0.0f);  // the distance still ran
  EXPECT_TRUE(rig.Events("REC").empty());
  EXPECT_EQ(rig.log.back(), "#3 redraw");
}

TEST(RecordingLoop, SecondStartWhileRecordingIsIgnored) {
  LoopRig rig;
  rig.stop_after_passes = 5;
  rig.window.auto_brakes = true;
  rig.on_pump = [](LoopRig& r) {
    if (r.platform.passes == 2) {
      r.window.auto_brakes = false;  // ticking the box mid-recording changes nothing
      r.loop.Record();
    }
  };
  rig.loop.Record();
  EXPECT_EQ(rig.store->count, 5);
  EXPECT_EQ(rig.Events("PAUSE").size(), 5u);
  EXPECT_EQ(rig.Events("redraw").size(), 1u);
}

struct CalibrationCase {
  const char* what;
  int valid_from;    // first valid pass
  int invalid_from;  // then invalid from this pass ...
  int valid_again;   // ... up to this pass, valid again from it
  int passes;
  std::vector<int> calibrated;
};

TEST(RecordingLoop, CalibratesUntilTheFirstValidPassAndAfterAHundredInvalid) {
  const CalibrationCase cases[] = {
      {"first pass valid", 1, 1000, 1000, 3, {1}},
      {"valid from pass 3", 3, 1000, 1000, 5, {1, 2, 3}},
      {"99 invalid passes do not", 1, 2, 101, 103, {1}},
      {"100 invalid passes do", 1, 2, 103, 105, {1, 102, 103}},
  };
  LoopRig rig;
  for (const auto& c : cases) {
    rig.positions = FieldPositions{};
    rig.reader.script = [&c](int pass) {
      const bool valid = pass >= c.valid_from && (pass < c.invalid_from || pass >= c.valid_again);
      return valid ? Valid(1, 0, 0, 10) : Invalid();
    };
    rig.Record(c.passes);
    EXPECT_EQ(rig.reader.calibrated_passes, c.calibrated) << c.what;
    // Calibration shows its progress on the simulator and lists in the main window.
    EXPECT_EQ(rig.Events("text 0,20 Shunt1 = 171").size(), c.calibrated.size()) << c.what;
    EXPECT_EQ(rig.window.list_lines.size(), c.calibrated.size()) << c.what;
    EXPECT_EQ(rig.positions[kSpeed], 171) << c.what;
  }
}

struct LimitCase {
  const char* what;
  Readouts reading;
  bool pauses;
};

TEST(RecordingLoop, AutoPauseComparesStrictlyWithTheLimitsAsFloats) {
  const float up = std::numeric_limits<float>::infinity();
  const float down = -up;
  const LimitCase cases[] = {
      {"inside", Valid(1, 0, 0, 50), false},
      {"vertical at its maximum", Valid(4.9f, 0, 0, 50), false},
      {"vertical a float step above", Valid(std::nextafter(4.9f, up), 0, 0, 50), true},
      {"vertical at its minimum", Valid(-2.0f, 0, 0, 50), false},
      {"vertical below", Valid(std::nextafter(-2.0f, down), 0, 0, 50), true},
      {"lateral at its maximum", Valid(0, 1.9f, 0, 50), false},
      {"lateral above", Valid(0, std::nextafter(1.9f, up), 0, 50), true},
      {"lateral at its minimum", Valid(0, -1.9f, 0, 50), false},
      {"lateral below", Valid(0, std::nextafter(-1.9f, down), 0, 50), true},
      {"acceleration above", Valid(0, 0, std::nextafter(2.0f, up), 50), true},
      {"acceleration below", Valid(0, 0, std::nextafter(-2.0f, down), 50), true},
      {"speed has no limit", Valid(0, 0, 0, 999), false},
      {"NaN lies inside every limit", Valid(std::nanf(""), 0, 0, 50), false},
      {"infinity lies outside", Valid(0, down, 0, 50), true},
  };
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.on_pump = [](LoopRig& r) { r.flags.pause_hold = false; };  // the user continues at once
  for (const auto& c : cases) {
    rig.reader.script = [&c](int) { return c.reading; };
    rig.Record(1);
    EXPECT_EQ(rig.Events("send P").size(), c.pauses ? 2u : 0u) << c.what;
    EXPECT_EQ(rig.Events("PAUSE 30,0 61x9").size(), 1u) << c.what;
  }
}

TEST(RecordingLoop, LimitsComeFromTheUpDownsAtStart) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.window.limits[kVertical] = {100, -100};
  rig.window.limits[kLateral] = {3, -3};
  rig.window.limits[kAcceleration] = {0, 0};
  rig.stop_after_passes = 2;
  rig.reader.script = [](int pass) {
    return pass == 1 ? Valid(9.9f, 0.3f, 0, 50) : Valid(0, 0, 0.1f, 50);
  };
  rig.on_pump = [](LoopRig& r) {
    r.flags.pause_hold = false;
    r.window.limits = {};  // read at start only
  };
  rig.loop.Record();
  EXPECT_EQ(rig.Events("send P"), (Events{"#2 send P", "#2 send P"}));
}

TEST(RecordingLoop, HoldStoresTheSampleFirstAndPausesAgainWhileStillOutside) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.stop_after_passes = 3;
  rig.reader.script = [](int pass) { return pass <= 2 ? Valid(5, 0, 0, 40) : Valid(1, 0, 0, 40); };
  int count_at_pause = -1;
  rig.platform.on_send = [&](char) {
    if (count_at_pause < 0) count_at_pause = rig.store->count;
  };
  int hold_pumps = 0;
  rig.on_pump = [&hold_pumps](LoopRig& r) {
    if (r.flags.pause_hold && ++hold_pumps % 10 == 0) r.flags.pause_hold = false;  // Ctrl+Alt+C
  };
  rig.loop.Record();
  EXPECT_EQ(count_at_pause, 1);
  EXPECT_EQ(rig.Events("send P"), (Events{"#1 send P", "#1 send P", "#2 send P", "#2 send P"}));
  ASSERT_EQ(rig.store->count, 3);
  // The hold (nine waits ended by a message 10 ms later) shows as a gap before the next sample,
  // which is taken at once: it is overdue.
  EXPECT_EQ(rig.store->slots[1].time - rig.store->slots[0].time, 90);
  EXPECT_EQ(rig.platform.unbalanced_surface_calls, 0);
}

TEST(RecordingLoop, StopDuringAHoldResumesTheSimulatorAndEnds) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.reader.script = [](int) { return Valid(0, 0, 3, 40); };
  rig.on_pump = [](LoopRig& r) {
    if (r.flags.pause_hold) r.loop.RequestStop();
  };
  rig.loop.Record();
  EXPECT_EQ(rig.Events("send P"), (Events{"#1 send P", "#1 send P"}));
  EXPECT_EQ(rig.store->count, 1);
  EXPECT_EQ(rig.log.back(), "#1 redraw");
}

TEST(RecordingLoop, AValidPassActsInOrder) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.window.auto_change_car = true;
  rig.platform.now = 20000;  // standing since tick 0: the next car is due at once
  rig.reader.script = [](int) { return Valid(6, 0, 0, 0); };
  rig.on_pump = [](LoopRig& r) { r.flags.pause_hold = false; };
  rig.Record(1);
  const Events expected = {"#1 text 0,20 Shunt1 = 171    ",  // calibration on the first pass
                           "#1 REC 0,0 19x9",
                           "#1 PAUSE 30,0 61x9",
                           "#1 send P",
                           "#1 send P",
                           "#1 CARS 0,20 61x9",
                           "#1 send C",
                           "#1 repaint",
                           "#1 redraw"};
  EXPECT_EQ(rig.log, expected);
}

TEST(RecordingLoop, HotKeysSwitchTheAutoFeaturesAtOnce) {
  LoopRig rig;
  rig.stop_after_passes = 4;
  rig.reader.script = [](int) { return Valid(9, 0, 0, 40); };
  rig.on_pump = [](LoopRig& r) {
    r.flags.pause_hold = false;
    if (r.platform.passes == 2) {  // Ctrl+Alt+A and Ctrl+Alt+J after pass 2
      r.flags.auto_pause = true;
      r.flags.auto_next_car = true;
    }
  };
  rig.loop.Record();
  EXPECT_EQ(rig.Events("PAUSE"), (Events{"#3 PAUSE 30,0 61x9", "#4 PAUSE 30,0 61x9"}));
  EXPECT_EQ(rig.Events("CARS"), (Events{"#3 CARS 0,20 61x9", "#4 CARS 0,20 61x9"}));
  EXPECT_EQ(rig.Events("send P").size(), 4u);
  EXPECT_FALSE(rig.window.auto_brakes);

  // The next start reads the check boxes again.
  rig.on_pump = nullptr;
  rig.Record(1);
  EXPECT_TRUE(rig.Events("PAUSE").empty());
  EXPECT_FALSE(rig.flags.auto_pause);
}

struct NextCarCase {
  const char* what;
  std::uint32_t start_tick;
  int moving_until_pass;  // speed 0 from the pass after it
  int invalid_from_pass;  // passes from here on have an unreadable speed
  int passes;
  Events sent;
};

TEST(RecordingLoop, NextCarAfterTenSecondsOfStandstillOnce) {
  // Passes on Windows' 64 ticks a second: 10000 ms are exactly 640 of them, so with the first
  // pass on a tick, more than 10000 ms after pass n is pass n + 641.
  const NextCarCase cases[] = {
      {"standing at start, tick above 10000", 20000, 0, 1 << 30, 3, {"#1 send C"}},
      {"standing at start, tick near 0", 0, 0, 1 << 30, 700, {"#642 send C"}},
      {"exactly 10000 ms is not yet", 9995, 0, 1 << 30, 3, {"#3 send C"}},
      {"moving then standing", 50000, 3, 1 << 30, 700, {"#644 send C"}},
      {"unreadable speed is no movement", 50000, 3, 5, 700, {}},
      {"the tick wraps during the standstill", 0xFFFFF000u, 3, 1 << 30, 700, {"#644 send C"}},
  };
  LoopRig rig;
  rig.window.auto_change_car = true;
  for (const auto& c : cases) {
    rig.platform.now = c.start_tick;
    rig.reader.script = [&c](int pass) {
      if (pass >= c.invalid_from_pass) return Valid(1, 0, 0, kInvalidReading);
      return Valid(1, 0, 0, pass <= c.moving_until_pass ? 30.0f : 0.0f);
    };
    rig.Record(c.passes);
    EXPECT_EQ(rig.Events("send C"), c.sent) << c.what;
    EXPECT_EQ(rig.Events("CARS").size(),
              static_cast<size_t>(std::min(c.passes, c.invalid_from_pass - 1)))
        << c.what;
  }
}

TEST(RecordingLoop, MovingAgainRearmsTheNextCar) {
  LoopRig rig;
  rig.window.auto_change_car = true;
  rig.platform.now = 50000;
  rig.stop_after_passes = 1400;
  rig.reader.script = [](int pass) { return Valid(0, 0, 0, pass == 1 || pass == 700 ? 5 : 0); };
  rig.loop.Record();
  EXPECT_EQ(rig.Events("send C"), (Events{"#642 send C", "#1341 send C"}));
}

struct PaceCase {
  const char* what;
  testing::FakeClock clock;
  std::uint32_t message_after_ms;
  std::uint32_t longest_wait_ms;
};

// 64 passes within one second, on the instants at which Windows' tick count changes, whether the
// tick count moves every millisecond (Wine: the passes are paced) or as on Windows (a pass at
// every change); messages arriving in the waits are pumped and the waits go on.
TEST(RecordingLoop, PassesFollowWindowsTicksOnEitherClock) {
  using testing::FakeClock;
  const PaceCase cases[] = {
      {"every millisecond", FakeClock::kEveryMillisecond, kWaitForever, 16},
      {"every millisecond, a message every 3 ms", FakeClock::kEveryMillisecond, 3, 16},
      {"Windows' clock", FakeClock::kWindows, kWaitForever, 1},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoopRig rig;
    rig.platform.clock = c.clock;
    rig.platform.message_after_ms = c.message_after_ms;
    rig.on_pump = [](LoopRig& r) { EXPECT_TRUE(r.platform.resolution_raised); };
    rig.Record(64);
    ASSERT_EQ(rig.store->count, 64);
    const std::int32_t first[] = {0, 15, 31, 46, 62, 78, 93, 109, 125};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(rig.store->slots[k].time, first[k]) << k;
    EXPECT_EQ(rig.store->slots[63].time, 984);
    for (int k = 1; k < 64; ++k) {
      const std::int32_t gap = rig.store->slots[k].time - rig.store->slots[k - 1].time;
      EXPECT_TRUE(gap == 15 || gap == 16) << k << ": " << gap;
    }
    // Every wait ends by the time the next pass is due: nothing sleeps through a tick.
    EXPECT_EQ(*std::max_element(rig.platform.waits.begin(), rig.platform.waits.end()),
              c.longest_wait_ms);
    EXPECT_FALSE(rig.platform.resolution_raised);
  }
}

// Where the tick count moves every millisecond, one wait per pass, and no pump after a wait that
// no message ended: nothing spins.
TEST(RecordingLoop, BetweenPassesTheLoopSleepsUntilTheNextIsDue) {
  LoopRig rig;
  rig.platform.message_after_ms = kWaitForever;
  rig.Record(5);
  // The first wait learns the clock from a step of 1 ms.
  EXPECT_EQ(rig.platform.waits, (std::vector<std::uint32_t>{1, 14, 16, 15, 16}));
  // A pump opens the recording, and one after each pass takes what came during it.
  EXPECT_EQ(rig.platform.pumps, 1 + 5);
}

// The strip is copied at the boundary, before the window in front is asked for, however long that
// takes; only a pass whose surface is new (the first) copies again, after it.
TEST(RecordingLoop, TheStripIsCopiedAtTheBoundaryBeforeTheWindowIsAskedFor) {
  LoopRig rig;
  rig.platform.message_after_ms = kWaitForever;
  rig.platform.ms_per_foreground = 3;
  rig.Record(5);
  ASSERT_EQ(rig.store->count, 5);
  const std::int32_t times[] = {3, 15, 31, 46, 62};  // the first pass copies again, 3 ms in
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rig.store->slots[k].time, times[k]) << k;
  EXPECT_EQ(rig.platform.copies, 5 + 1);

  rig.Record(3);  // the surface was given back at the end: the next recording takes it anew
  EXPECT_EQ(rig.store->slots[0].time, 3);
  EXPECT_EQ(rig.platform.copies, 3 + 1);
}

// A hold wakes only for messages: one pump each, however long the user takes.
TEST(RecordingLoop, TheHoldSleepsUntilAMessageEndsIt) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.platform.message_after_ms = 10;
  rig.reader.script = [](int pass) { return pass == 1 ? Valid(5, 0, 0, 40) : Valid(1, 0, 0, 40); };
  int hold_pumps = 0;
  rig.on_pump = [&hold_pumps](LoopRig& r) {
    if (r.flags.pause_hold && ++hold_pumps == 500) r.flags.pause_hold = false;  // after 5 s
  };
  rig.Record(2);
  EXPECT_EQ(rig.Events("send P"), (Events{"#1 send P", "#1 send P"}));
  const auto forever =
      std::count(rig.platform.waits.begin(), rig.platform.waits.end(), kWaitForever);
  EXPECT_EQ(forever, 499);
  EXPECT_EQ(rig.store->slots[1].time - rig.store->slots[0].time, 4990);
}

TEST(RecordingLoop, SampleTimesWrapWithTheTickCount) {
  LoopRig rig;
  rig.platform.now = 0xFFFFFFF0u;
  rig.Record(3);
  // The second pass falls on Windows' next tick, 1 ms on; the third on the tick after the wrap.
  EXPECT_EQ(rig.store->slots[1].time, 1);
  EXPECT_EQ(rig.store->slots[2].time, 16);

  rig.platform.now = 0;  // a start tick 2^31 ms before the pass: the time wraps negative
  rig.on_pump = [](LoopRig& r) {
    if (r.platform.pumps == 1) r.platform.now = 0x80000000u;
  };
  rig.Record(1);
  EXPECT_EQ(rig.store->slots[0].time, std::numeric_limits<std::int32_t>::min());
}

TEST(RecordingLoop, CarriesOnFromTheCountThatHandlersLeave) {
  LoopRig rig;
  rig.stop_after_passes = 6;
  rig.on_pump = [](LoopRig& r) {
    if (r.platform.passes == 1 && r.store->count == 1) r.store->count = 500;  // a load
    if (r.platform.passes == 3 && r.store->count == 502) r.store->count = 1;  // Cut End
  };
  rig.reader.script = [](int pass) { return Valid(static_cast<float>(pass), 0, 0, 10); };
  rig.loop.Record();
  EXPECT_EQ(rig.store->count, 4);
  const float expected[] = {1, 4, 5, 6};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rig.store->slots[k].vertical, expected[k]) << k;
  EXPECT_EQ(rig.store->slots[500].vertical, 2.0f);
  EXPECT_EQ(rig.store->slots[501].vertical, 3.0f);
}

TEST(RecordingLoop, AFullStoreEndsTheRecordingWithEverySampleKept) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  rig.window.auto_change_car = true;
  rig.on_pump = [](LoopRig& r) {
    if (r.platform.pumps == 1) r.store->count = kMaxSamples - 3;  // a long recording loaded
  };
  rig.reader.script = [](int pass) { return Valid(static_cast<float>(pass), 0, 0, 10); };
  rig.store->slots[kMaxSamples].time = 1234;
  rig.loop.Record();
  EXPECT_EQ(rig.platform.passes, 3);
  EXPECT_EQ(rig.store->count, kMaxSamples);
  EXPECT_FALSE(rig.flags.recording_active);
  EXPECT_EQ(rig.store->slots[kMaxSamples - 1].vertical, 3.0f);
  EXPECT_EQ(rig.store->slots[kMaxSamples].time, 1234);  // the pending slot is not written
  EXPECT_EQ(rig.log.back(), "#3 redraw");
  EXPECT_EQ(rig.store->distance[kMaxSamples - 1] - rig.store->distance[kMaxSamples - 2],
            static_cast<float>(10 * double{0.0014666667f} * 16));
}

TEST(RecordingLoop, ACountOutOfRangeEndsTheRecordingWithoutAWrite) {
  LoopRig rig;
  for (std::int32_t bad : {kMaxSamples, kMaxSamples + 1, std::numeric_limits<std::int32_t>::max(),
                           -1, std::numeric_limits<std::int32_t>::min()}) {
    rig.on_pump = [bad](LoopRig& r) {
      if (r.platform.passes == 1) r.store->count = bad;  // set by some handler in pass 1's wait
    };
    rig.store->slots[kMaxSamples].time = 0;
    rig.Record(1 << 30);
    EXPECT_EQ(rig.platform.passes, 1) << bad;
    EXPECT_FALSE(rig.flags.recording_active) << bad;
    EXPECT_EQ(rig.store->slots[kMaxSamples].time, 0) << bad;
    EXPECT_EQ(rig.log.back(), "#1 redraw") << bad;
  }
}

// Notes what the loop hands its journal, into the rig's log beside the platform's events.
class NotingJournal final : public RecordingJournal {
 public:
  explicit NotingJournal(testing::FakeRecordingPlatform& platform) : platform_(platform) {}
  void Begin() override { platform_.Log("journal begins"); }
  void Update(const SampleStore& store, std::uint32_t tick) override {
    platform_.Log("journal " + std::to_string(store.count) + " at " + std::to_string(tick));
  }
  void End(const SampleStore& store) override {
    platform_.Log("journal ends with " + std::to_string(store.count));
  }

 private:
  testing::FakeRecordingPlatform& platform_;
};

TEST(RecordingLoop, TheJournalSeesTheStoreAfterEveryPassAndTheFinishedRecordingAtTheEnd) {
  LoopRig rig;
  NotingJournal journal(rig.platform);
  rig.loop.SetJournal(&journal);
  rig.window.optimize = true;
  rig.store->count = 9;  // left from an earlier recording
  rig.reader.script = [](int pass) { return pass == 2 ? Invalid() : Valid(1, 0, 0, 30); };
  rig.Record(4);
  const auto journal_events = [&rig] {
    Events events;
    for (const std::string& line : rig.log) {
      if (line.find("journal") != std::string::npos || line.find("redraw") != std::string::npos) {
        events.push_back(line);
      }
    }
    return events;
  };
  // The count is 0 when it begins; every pass, valid or not, is followed by the store as it
  // stands; the end comes after the redraw, with the store compacted (four equal G values keep
  // their last sample).
  EXPECT_EQ(journal_events(),
            (Events{"#0 journal begins", "#1 journal 1 at 1000", "#2 journal 1 at 1015",
                    "#3 journal 2 at 1031", "#4 journal 3 at 1046", "#4 redraw",
                    "#4 journal ends with 2"}));
}

// Keeps the samples handed on, with the store's count at the time.
class KeptSamples : public StoredSampleSink {
 public:
  explicit KeptSamples(const SampleStore& store) : store_(store) {}
  void Stored(const Sample& sample) override {
    samples.push_back(sample);
    counts.push_back(store_.count);
  }
  std::vector<Sample> samples;
  std::vector<std::int32_t> counts;

 private:
  const SampleStore& store_;
};

TEST(RecordingLoop, EveryStoredSampleIsHandedOnOnceAsItIsStoredAndNoInvalidPass) {
  LoopRig rig;
  KeptSamples sink(*rig.store);
  rig.loop.SetSampleSink(&sink);
  rig.window.auto_brakes = true;
  rig.reader.script = [](int pass) {
    if (pass == 2) return Invalid();
    return pass == 3 ? Valid(9, 0, 0, 40) : Valid(1, 0, 0, 40);  // 9 G: a hold
  };
  rig.on_pump = [](LoopRig& r) { r.flags.pause_hold = false; };  // continued at once
  rig.Record(5);
  ASSERT_EQ(sink.samples.size(), 4u);
  EXPECT_EQ(sink.counts, (std::vector<std::int32_t>{1, 2, 3, 4}));
  const float verticals[] = {1, 9, 1, 1};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sink.samples[k].vertical, verticals[k]) << k;
}

}  // namespace
}  // namespace kestrova
