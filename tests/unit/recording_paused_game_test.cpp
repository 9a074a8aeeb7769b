// A game paused by the rider: the recording loop with a scripted game whose picture (what the
// looks see) and strip (the readings) move or stand still over time.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "recording/paused_game.h"
#include "recording/recording_loop.h"
#include "recording/store_ops.h"
#include "recording_loop_fakes.h"

namespace kestrova {
namespace {

using testing::LoopRig;
using testing::Valid;

// The game of one recording, in milliseconds since Start: the picture and the strip move, except
// between `still_from` and `still_until`, where each stands still if told to. Its speed reads
// `speed` throughout.
struct Game {
  const char* what;
  bool picture_stands = true;
  bool strip_stands = true;
  float speed = 50;
  bool black = false;  // the capture reads the picture as one colour all along
  std::uint32_t still_from = 1000;
  std::uint32_t still_until = 2600;
};

constexpr std::uint32_t kRecordMs = 3600;

struct Recorded {
  std::vector<std::int32_t> times;       // the stored samples' times
  int valid_passes = 0;                  // the passes that read the strip
  std::set<RecordingStatus> statuses;    // as the handlers saw them
  std::vector<std::uint32_t> look_gaps;  // between consecutive looks
};

// Records the game for kRecordMs.
Recorded Record(const Game& game, LoopRig& rig) {
  const std::uint32_t start = rig.platform.now;
  const auto standing = [&](std::uint32_t t) {
    return t >= game.still_from && t < game.still_until;
  };
  // A moving picture or strip shows the present moment; a standing one the moment it froze.
  const auto shown = [&](std::uint32_t t, bool stands) {
    return stands && standing(t) ? game.still_from : t;
  };
  Recorded out;
  rig.platform.picture = [&, start](std::uint32_t now) -> PictureLook {
    if (game.black) return 0;
    return shown(now - start, game.picture_stands);
  };
  rig.reader.script = [&, start](int) {
    ++out.valid_passes;
    const auto t = static_cast<float>(shown(rig.platform.now - start, game.strip_stands));
    return Valid(t / 1000, -t / 2000, 0.25f, game.speed);
  };
  rig.on_pump = [&, start](LoopRig& r) {
    out.statuses.insert(r.loop.Status());
    if (r.platform.now - start >= kRecordMs) r.loop.RequestStop();
  };
  rig.loop.Record();
  out.statuses.insert(rig.loop.Status());
  for (std::int32_t i = 0; i < rig.store->count; ++i) out.times.push_back(rig.store->slots[i].time);
  for (std::size_t i = 1; i < rig.platform.look_times.size(); ++i) {
    out.look_gaps.push_back(rig.platform.look_times[i] - rig.platform.look_times[i - 1]);
  }
  return out;
}

// The longest interval between stored samples, and where it begins.
std::pair<std::int32_t, std::int32_t> LongestGap(const std::vector<std::int32_t>& times) {
  std::pair<std::int32_t, std::int32_t> longest{0, 0};
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (times[i] - times[i - 1] > longest.first) longest = {times[i] - times[i - 1], times[i - 1]};
  }
  return longest;
}

TEST(PausedGame, OnlyAStillPictureWithAStillStripAndSpeedIsAPause) {
  const Game cases[] = {
      {"still picture, still strip, moving train"},
      {"standing train", true, true, 0},
      {"a picture black from the start", true, true, 50, true},
      {"picture changing", false},
      {"strip changing", true, false},
  };
  for (const Game& game : cases) {
    LoopRig rig;
    const Recorded r = Record(game, rig);
    const auto [gap, gap_from] = LongestGap(r.times);
    if (&game == &cases[0]) {
      // Stored up to the frozen frame's first reading, then nothing until it moved again.
      EXPECT_LE(gap_from, static_cast<std::int32_t>(game.still_from)) << game.what;
      EXPECT_GT(gap_from, static_cast<std::int32_t>(game.still_from) - 16) << game.what;
      EXPECT_GE(gap_from + gap, static_cast<std::int32_t>(game.still_until)) << game.what;
      EXPECT_LE(gap_from + gap, static_cast<std::int32_t>(game.still_until) + 16) << game.what;
      EXPECT_TRUE(r.statuses.count(RecordingStatus::kPausedGame)) << game.what;
    } else {
      EXPECT_EQ(static_cast<int>(r.times.size()), r.valid_passes) << game.what;
      EXPECT_LE(gap, 16) << game.what;
      EXPECT_FALSE(r.statuses.count(RecordingStatus::kPausedGame)) << game.what;
    }
    EXPECT_TRUE(r.statuses.count(RecordingStatus::kRecording)) << game.what;
    EXPECT_TRUE(r.statuses.count(RecordingStatus::kFieldSearch)) << game.what;
    EXPECT_TRUE(r.statuses.count(RecordingStatus::kStopped)) << game.what;
  }
}

TEST(PausedGame, StoringResumesAsSoonAsTheStripOrThePictureChanges) {
  struct Resume {
    const char* what;
    bool picture_stays;  // after the pause only the strip moves again
    bool strip_stays;    // after the pause only the picture moves again
    std::int32_t within_ms;
  };
  // The strip is read every pass; the picture only at the looks, kLookIntervalMs apart.
  const Resume cases[] = {
      {"both move", false, false, 16},
      {"the strip moves", true, false, 16},
      {"the picture moves", false, true, static_cast<std::int32_t>(kLookIntervalMs) + 16},
  };
  for (const Resume& c : cases) {
    LoopRig rig;
    const std::uint32_t start = rig.platform.now;
    // The game pauses at 1000 ms and goes on at 2600 ms, moving what the case says.
    const auto frozen_at = [&](std::uint32_t t, bool stays_after) {
      if (t >= 1000 && (t < 2600 || stays_after)) return std::uint32_t{1000};
      return t;
    };
    rig.platform.picture = [&](std::uint32_t now) -> PictureLook {
      return frozen_at(now - start, c.picture_stays);
    };
    rig.reader.script = [&](int) {
      const auto t = static_cast<float>(frozen_at(rig.platform.now - start, c.strip_stays));
      return Valid(t / 1000, 0, 0, 50);
    };
    rig.on_pump = [&](LoopRig& r) {
      if (r.platform.now - start >= kRecordMs) r.loop.RequestStop();
    };
    rig.loop.Record();
    std::vector<std::int32_t> times;
    for (std::int32_t i = 0; i < rig.store->count; ++i) times.push_back(rig.store->slots[i].time);
    const auto [gap, gap_from] = LongestGap(times);
    EXPECT_LE(gap_from, 1000) << c.what;
    EXPECT_GE(gap_from + gap, 2600) << c.what;
    EXPECT_LE(gap_from + gap, 2600 + c.within_ms) << c.what;
    EXPECT_GT(times.back(), 3500) << c.what;
  }
}

TEST(PausedGame, LooksComeAFewTimesASecondAndNeverDelayAPass) {
  LoopRig rig;
  const Recorded r = Record(Game{"moving", false, false}, rig);
  ASSERT_FALSE(r.look_gaps.empty());
  for (std::uint32_t gap : r.look_gaps) EXPECT_GE(gap, kLookIntervalMs);
  EXPECT_GE(r.look_gaps.size(), kRecordMs / kLookIntervalMs - 2);
  // Every pass kept to Windows' boundaries, 15 or 16 ms apart, looks or not.
  for (std::size_t i = 1; i < r.times.size(); ++i) {
    EXPECT_LE(r.times[i] - r.times[i - 1], 16) << i;
  }
}

TEST(PausedGame, TheGapStaysAGapWhenOptimizeDataCompacts) {
  struct Ends {
    const char* what;
    bool same_g_across;  // the readings after the pause show the G values of those before it
    bool compacted;
  };
  const Ends cases[] = {
      {"different readings on either side", false, true},
      {"the same G on either side", true, false},
  };
  for (const Ends& c : cases) {
    LoopRig rig;
    rig.window.optimize = true;
    const std::uint32_t start = rig.platform.now;
    // A stretch of equal G readings first (compaction's work), then moving ones, a pause at
    // 1500 ms and moving ones again at 2600 ms, beginning with the frozen frame's G.
    rig.platform.picture = [&](std::uint32_t now) -> PictureLook {
      const std::uint32_t t = now - start;
      return t >= 1500 && t < 2600 ? 1500 : t;
    };
    rig.reader.script = [&](int) {
      const std::uint32_t t = rig.platform.now - start;
      if (t < 500) return Valid(1, 0, 0, 20);
      if (t >= 1500 && t < 2600) return Valid(1.5f, 0, 0, 50);
      if (t >= 2600 && t < 2700 && c.same_g_across) return Valid(1.5f, 0, 0, 51);
      return Valid(static_cast<float>(t) / 1000, 0, 0, 50);
    };
    rig.on_pump = [&](LoopRig& r) {
      if (r.platform.now - start >= kRecordMs) r.loop.RequestStop();
    };
    rig.loop.Record();
    const SampleStore& store = *rig.store;
    bool gap_found = false;
    bool equal_run = false;  // three equal G readings in a row: not compacted
    for (std::int32_t i = 1; i < store.count; ++i) {
      if (store.slots[i].time - store.slots[i - 1].time > 1000) {
        gap_found = true;
        EXPECT_LE(store.slots[i - 1].time, 1500) << c.what;
        EXPECT_GE(store.slots[i].time, 2600) << c.what;
        EXPECT_EQ(SameG(store.slots[i - 1], store.slots[i]), c.same_g_across) << c.what;
      }
      if (i >= 2 && SameG(store.slots[i], store.slots[i - 1]) &&
          SameG(store.slots[i - 1], store.slots[i - 2])) {
        equal_run = true;
      }
    }
    EXPECT_TRUE(gap_found) << c.what;
    // Compacted, the gap's ends differ and tell it from a run of one value; where they would not,
    // the recording keeps its runs, which show it was never compacted.
    EXPECT_EQ(equal_run, !c.compacted) << c.what;
  }
}

TEST(PausedGame, KestrovasOwnHoldIsNoPauseOfTheRiders) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  const std::uint32_t start = rig.platform.now;
  bool held = false;
  // The simulator stands still while Kestrova holds it for 3 s, from the reading beyond the limit
  // at 1000 ms; afterwards it moves on.
  std::uint32_t hold_end = 0;
  rig.platform.picture = [&](std::uint32_t now) -> PictureLook {
    const std::uint32_t t = now - start;
    return held || hold_end == 0 ? t : (t < hold_end + 500 ? hold_end : t);
  };
  rig.reader.script = [&](int) {
    const std::uint32_t t = rig.platform.now - start;
    if (t >= 1000 && hold_end == 0) return Valid(6, 0, 0, 50);  // beyond the 4.9 G limit
    return Valid(static_cast<float>(t) / 10000, 0, 0, 50);
  };
  int hold_pumps = 0;
  rig.on_pump = [&](LoopRig& r) {
    held = r.flags.pause_hold;
    if (r.flags.pause_hold && ++hold_pumps == 300) {
      r.flags.pause_hold = false;
      hold_end = r.platform.now - start;
    }
    if (r.platform.now - start >= 6000) r.loop.RequestStop();
  };
  rig.loop.Record();
  ASSERT_GT(hold_end, 0u);
  // The sample that started the hold is kept, and so is everything after it.
  std::int32_t beyond = 0;
  for (std::int32_t i = 0; i < rig.store->count; ++i) {
    if (rig.store->slots[i].vertical == 6) ++beyond;
  }
  EXPECT_EQ(beyond, 1);
  EXPECT_GT(rig.store->slots[rig.store->count - 1].time, 5900);
}

TEST(RecordingStatusOfTheLoop, SaysWhatTheLoopIsDoing) {
  LoopRig rig;
  rig.window.auto_brakes = true;
  // Passes 1-3 read Kestrova's own window (nothing to read), 4 searches the fields and reads,
  // 5-6 record, 7 breaks the vertical limit and holds the simulator until pass 7's tenth pump.
  rig.platform.readable = [&] { return rig.platform.passes > 3; };
  rig.reader.script = [](int pass) { return Valid(pass == 7 ? 6.0f : 1.0f, 0, 0, 40); };
  std::vector<std::pair<int, RecordingStatus>> seen;
  int hold_pumps = 0;
  rig.on_pump = [&](LoopRig& r) {
    const RecordingStatus now = r.loop.Status();
    if (seen.empty() || seen.back().second != now) seen.emplace_back(r.platform.passes, now);
    if (r.flags.pause_hold && ++hold_pumps == 10) r.flags.pause_hold = false;
    if (r.platform.passes == 8) r.loop.RequestStop();
  };
  rig.loop.Record();
  const RecordingStatus after_stop = rig.loop.Status();
  const std::vector<std::pair<int, RecordingStatus>> expected = {
      {0, RecordingStatus::kFieldSearch},  // before the first pass
      {1, RecordingStatus::kSimulatorNotInFront}, {4, RecordingStatus::kFieldSearch},
      {5, RecordingStatus::kRecording},           {7, RecordingStatus::kHoldingAfterLimit},
      {7, RecordingStatus::kRecording},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(after_stop, RecordingStatus::kStopped);
}

TEST(PausedGame, ALookLeavesOutWhatKestrovasWindowCovers) {
  // The simulator's part below the painted rows, and Kestrova's window at 119, 33 over it.
  const ScreenArea view{0, 100, 640, 480};
  const struct {
    const char* what;
    ScreenArea cover;
    ScreenArea free;
  } cases[] = {
      {"beside it", {640, 0, 1500, 700}, view},
      {"over its right side and below", {119, 33, 979, 713}, {0, 100, 119, 480}},
      {"over its top", {0, 0, 640, 300}, {0, 300, 640, 480}},
      {"in its middle, the wider side left", {400, 200, 500, 300}, {0, 100, 400, 480}},
      {"over all of it", {0, 0, 800, 600}, {}},
  };
  for (const auto& c : cases) {
    const ScreenArea free = LargestUncovered(view, c.cover);
    EXPECT_EQ(free.Area(), c.free.Area()) << c.what;
    if (c.free.Area() == 0) continue;
    EXPECT_EQ(free.left, c.free.left) << c.what;
    EXPECT_EQ(free.top, c.free.top) << c.what;
    EXPECT_EQ(free.right, c.free.right) << c.what;
    EXPECT_EQ(free.bottom, c.free.bottom) << c.what;
  }
}

}  // namespace
}  // namespace kestrova
