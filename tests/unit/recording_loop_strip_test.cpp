// The loop with the real decoder and calibration, on strips painted as the simulator draws them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recognition/strip_painter.h"
#include "recording/recording_loop.h"
#include "recording_loop_fakes.h"

namespace kestrova {
namespace {

using testing::FakeRecordingPlatform;

// What the simulator shows on one pass; nullopt: another window is in front (a blank strip).
struct Hud {
  float vertical, lateral, acceleration;
  int speed;
};

// The simulator's strip: speed at column 171, the G fields at 300, 400 and 500.
class PaintedStripPlatform : public FakeRecordingPlatform {
 public:
  std::function<std::optional<Hud>(int pass)> hud;

  void CopyStrip() override {
    pixels_.fill(0);
    const std::optional<Hud> shown = hud(PassOfCopy());
    if (!shown) return;
    const PixelSurface surface{pixels_.data(), kRowBytes, kStripWidth, kStripHeight};
    PaintSpeedField(surface, 171, shown->speed, kHudSpeed, kHudBackground);
    PaintGField(surface, 300, shown->vertical, kHudGreen, kHudBackground);
    PaintGField(surface, 400, shown->lateral, kHudRed, kHudBackground);
    PaintGField(surface, 500, shown->acceleration, kHudGreen, kHudBackground);
  }
  CaptureStrip Strip() override { return {pixels_.data(), kRowBytes}; }

 private:
  static constexpr int kRowBytes = kStripWidth * 3;
  std::array<std::uint8_t, kRowBytes * kStripHeight> pixels_{};
};

// A loop reading with the real decoder and calibration.
struct StripRig : testing::RecordingState<PaintedStripPlatform> {
  RecordingLoop loop{*store, positions, readouts, flags, platform, window};

  void Record(int passes) {
    platform.on_pump = [this, passes] {
      flags.pause_hold = false;  // the user continues at once
      if (platform.passes >= passes) loop.RequestStop();
    };
    loop.Record();
  }
};

TEST(RecordingLoopOnStrips, FindsTheFieldsThenRecordsWhatTheSimulatorShows) {
  StripRig rig;
  rig.platform.hud = [](int pass) -> std::optional<Hud> {
    if (pass == 1) return std::nullopt;  // the simulator is not in front yet
    return Hud{1.2f, -0.4f, 0.3f, 40 + pass};
  };
  rig.Record(3);

  EXPECT_EQ(rig.positions[kSpeed], 171);
  EXPECT_EQ(rig.positions[kVertical], 300);
  EXPECT_EQ(rig.positions[kLateral], 400);
  EXPECT_EQ(rig.positions[kAcceleration], 500);
  // Pass 1 searched the whole speed range in vain; pass 2 found every field and listed them.
  const auto& lines = rig.window.list_lines;
  ASSERT_EQ(lines.size(), 201u + 29u + 4u);
  EXPECT_TRUE(lines[200].starts_with("9999") && lines[200].ends_with(" -1")) << lines[200];
  EXPECT_EQ(lines[229], " 42  > 42< 171");
  EXPECT_EQ(lines.back(), "Shunt4=500");
  EXPECT_EQ(rig.log[rig.log.size() - 1], "#3 redraw");

  ASSERT_EQ(rig.store->count, 2);
  EXPECT_EQ(rig.store->slots[0].time, 15);  // the second pass, on Windows' next tick
  EXPECT_FLOAT_EQ(rig.store->slots[0].vertical, 1.2f);
  EXPECT_FLOAT_EQ(rig.store->slots[0].lateral, -0.4f);
  EXPECT_FLOAT_EQ(rig.store->slots[0].acceleration, 0.3f);
  EXPECT_EQ(rig.store->slots[0].speed, 42.0f);
  EXPECT_EQ(rig.store->slots[1].speed, 43.0f);
}

TEST(RecordingLoopOnStrips, AReadingEqualToTheLimitStaysInside) {
  struct Case {
    float vertical;
    int limit;
    bool pauses;
  };
  const Case cases[] = {
      {4.9f, 49, false}, {5.0f, 49, true}, {-2.0f, -20, false}, {-2.1f, -20, true}};
  for (const auto& c : cases) {
    StripRig rig;
    rig.window.auto_brakes = true;
    std::int16_t& bound =
        c.vertical > 0 ? rig.window.limits[kVertical].max : rig.window.limits[kVertical].min;
    bound = static_cast<std::int16_t>(c.limit);
    rig.platform.hud = [&c](int) { return Hud{c.vertical, 0, 0, 50}; };
    rig.Record(1);
    EXPECT_EQ(rig.Events("send P").size(), c.pauses ? 2u : 0u) << c.vertical;
  }
}

}  // namespace
}  // namespace kestrova
