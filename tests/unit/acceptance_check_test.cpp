// The acceptance check on synthetic rides built as recordings are: 64 samples a second at the
// clock's boundaries, values in the strip's 0.1-G steps, 3 s at rest, a 0.3-s ramp to the level,
// the level held for the time given, 3 s at rest.

#include "acceptance/acceptance_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// About how late the filter passes a slow rise.
constexpr double kLowPassDelayS = 0.05;

float RestValue(Channel axis) {
  return axis == kVertical ? 1.0f : 0.0f;
}

std::vector<Sample> SyntheticRide(Channel axis, float level, double hold_s) {
  const double rest = RestValue(axis);
  const double end_s = 3 + 0.3 + hold_s + 3;
  std::vector<Sample> samples;
  for (std::int64_t k = 0;; ++k) {
    const auto time = static_cast<std::int32_t>(std::floor(static_cast<double>(k) * 15.625));
    const double s = time / 1000.0;
    if (s > end_s) break;
    double v = rest;
    if (s >= 3 && s < 3.3) v = rest + (level - rest) * (s - 3) / 0.3;
    if (s >= 3.3 && s < 3.3 + hold_s) v = level;
    Sample sample{time, 1.0f, 0.0f, 0.0f, 30.0f};
    const float shown = static_cast<float>(std::round(v * 10) / 10);
    if (axis == kVertical) sample.vertical = shown;
    if (axis == kLateral) sample.lateral = shown;
    if (axis == kAcceleration) sample.acceleration = shown;
    samples.push_back(sample);
  }
  return samples;
}

AcceptanceReport Check(const std::vector<Sample>& samples) {
  const std::span<const Sample> stretch[] = {samples};
  return CheckAcceptance(stretch);
}

const SideAssessment& SideOf(const AcceptanceReport& report, AxisSide side) {
  return report.sides[static_cast<std::size_t>(SideIndex(side))];
}

// The filter overshoots a step by about 11 % and rounds its corners: each level keeps a clear
// margin from its curve, whose value at the held time is `limit`.
TEST(AcceptanceCheck, SyntheticRidesPassOrGoBeyondTheirCurve) {
  struct Case {
    Channel axis;
    float level;
    double hold_s;
    bool beyond;
    double limit;
  } cases[] = {
      {kVertical, 4.6f, 1.5, false, 5.0},      {kVertical, 5.6f, 1.5, true, 5.0},
      {kVertical, 4.5f, 3.0, true, 4.0},       {kVertical, -1.2f, 0.5, false, -1.5},
      {kVertical, -1.8f, 1.5, true, -1.5},     {kLateral, 2.5f, 3.0, true, 2.0},
      {kLateral, 1.7f, 3.0, false, 2.0},       {kLateral, -2.5f, 3.0, true, -2.0},
      {kAcceleration, -1.8f, 1.5, true, -1.5},
  };
  for (const Case& c : cases) {
    const AcceptanceReport report = Check(SyntheticRide(c.axis, c.level, c.hold_s));
    const AxisSide side{c.axis, c.level > RestValue(c.axis) ? Side::kPositive : Side::kNegative};
    const std::string name = SideName(side) + " " + std::to_string(c.level) + " G for " +
                             std::to_string(c.hold_s) + " s";
    const SideAssessment& s = SideOf(report, side);
    ASSERT_TRUE(s.worst) << name;
    EXPECT_EQ(s.Beyond(), c.beyond) << name;
    EXPECT_EQ(report.AnyBeyond(), c.beyond) << name << ": no other side is beyond";
    EXPECT_NEAR(s.worst->limit_g, c.limit, 0.1) << name;
    EXPECT_NEAR(s.worst->limit_g,
                LimitAt(PublishedLimitCurves()[SideIndex(side)], s.worst->duration_s), 1e-9)
        << name;
    EXPECT_NEAR(s.worst->margin_g,
                side.side == Side::kPositive ? s.worst->limit_g - s.worst->level_g
                                             : s.worst->level_g - s.worst->limit_g,
                1e-9)
        << name;
    // The worst event lies inside the held level's time.
    EXPECT_GE(s.worst->start_ms, 3000) << name;
    EXPECT_LE(s.worst->start_ms + s.worst->duration_s * 1000, (3.3 + c.hold_s + 0.5) * 1000)
        << name;
    EXPECT_GT(s.assessed, 0) << name;
  }
}

TEST(AcceptanceCheck, AFlatRideHasNoEventNoTimeBelowZeroAndNoOnset) {
  const AcceptanceReport report = Check(SyntheticRide(kVertical, 1.0f, 60));
  for (const SideAssessment& side : report.sides) {
    EXPECT_FALSE(side.worst);
    EXPECT_EQ(side.assessed, 0);
    EXPECT_EQ(side.too_short, 0);
  }
  EXPECT_EQ(report.below_zero_ms, 0);
  EXPECT_FALSE(report.NeedsHighestRestraint());
  for (const AxisOnset& onset : report.onset) {
    EXPECT_TRUE(onset.found);
    EXPECT_EQ(onset.g_per_s, 0);
  }
  EXPECT_EQ(report.stretches, 1);
}

// A spike of 0.1 s gives events, all of them too short to assess.
TEST(AcceptanceCheck, EventsShorterThanTwoTenthsOfASecondAreCountedNotAssessed) {
  const AcceptanceReport report = Check(SyntheticRide(kLateral, 3.5f, 0.0));
  const SideAssessment& side = SideOf(report, {kLateral, Side::kPositive});
  EXPECT_GT(side.too_short, 0);
  for (const auto& event : side.by_level) {
    if (event) {
      EXPECT_GE(event->duration_s, kShortestAssessedS);
    }
  }
  EXPECT_FALSE(report.AnyBeyond());
}

TEST(AcceptanceCheck, VerticalBelowZeroForTwoTenthsOfASecondCallsForTheHighestRestraint) {
  struct Case {
    float level;
    double hold_s;
    bool highest;
  } cases[] = {{-0.5f, 0.5, true}, {-0.5f, 0.2, true}, {-0.2f, 0.0, false}, {0.1f, 3.0, false}};
  for (const Case& c : cases) {
    const AcceptanceReport report = Check(SyntheticRide(kVertical, c.level, c.hold_s));
    EXPECT_EQ(report.NeedsHighestRestraint(), c.highest) << c.level << " G for " << c.hold_s;
    EXPECT_LE(report.longest_below_zero_ms, report.below_zero_ms);
    if (c.highest) {
      EXPECT_NEAR(report.longest_below_zero_ms, c.hold_s * 1000 + 150, 200);
    }
  }
}

// The onset of a smooth rise (half a cosine over 2 s, which the filter passes unchanged) is its
// steepest slope, pi A / 2T, with its sign, at the rise's middle.
TEST(AcceptanceCheck, TheOnsetOfASmoothRiseIsItsSteepestSlope) {
  std::vector<Sample> samples;
  for (std::int32_t k = 0; k < 64 * 7; ++k) {
    const double s = k / 64.0;
    const double rise = (1 - std::cos(std::numbers::pi * std::clamp(s - 2, 0.0, 2.0) / 2)) / 2;
    samples.push_back({static_cast<std::int32_t>(k * 15.625), static_cast<float>(1 + 3 * rise),
                       static_cast<float>(-1.5 * rise), 0.0f, 30.0f});
  }
  const AcceptanceReport report = Check(samples);
  EXPECT_NEAR(report.onset[kVertical].g_per_s, std::numbers::pi * 3 / 4, 0.02);
  EXPECT_NEAR(report.onset[kLateral].g_per_s, -std::numbers::pi * 1.5 / 4, 0.01);
  EXPECT_EQ(report.onset[kAcceleration].g_per_s, 0);
  EXPECT_NEAR(report.onset[kVertical].time_ms, 3000 + 1000 * kLowPassDelayS, 100);
}

// A gap in the recording cuts the events: 3 s at 4.5 G is beyond, two stretches of 1.5 s at it
// are not; the counts add up and the worst of both is kept.
TEST(AcceptanceCheck, EachStretchIsCheckedOnItsOwn) {
  const std::vector<Sample> ride = SyntheticRide(kVertical, 4.5f, 3.0);
  const std::span<const Sample> whole(ride);
  const auto cut = static_cast<std::size_t>(
      std::find_if(ride.begin(), ride.end(), [](const Sample& s) { return s.time >= 4800; }) -
      ride.begin());
  const std::span<const Sample> halves[] = {whole.first(cut), whole.subspan(cut)};
  const AcceptanceReport split = CheckAcceptance(halves);
  const AcceptanceReport joined = Check(ride);
  const AxisSide plus_gz{kVertical, Side::kPositive};
  EXPECT_TRUE(SideOf(joined, plus_gz).Beyond());
  EXPECT_FALSE(SideOf(split, plus_gz).Beyond());
  EXPECT_EQ(split.stretches, 2);
  EXPECT_EQ(split.grid_points, static_cast<std::int64_t>(FilterStretch(halves[0]).points +
                                                         FilterStretch(halves[1]).points));
}

// A value held for days (two samples, as "Optimize Data" keeps it) is checked in pieces of at most
// 12 hours, so that its grid stays within bounds.
TEST(AcceptanceCheck, AStretchSpanningMoreThanTwelveHoursIsCheckedInPieces) {
  constexpr std::int32_t kDayMs = 24 * 3600 * 1000;
  constexpr std::int32_t kTwelveHoursMs = kDayMs / 2;
  struct Case {
    std::vector<std::int32_t> times;
    std::vector<std::size_t> pieces;  // samples in each piece
  } cases[] = {
      {{0, 1000, 2000}, {3}},
      {{0, kTwelveHoursMs}, {2}},
      {{0, kTwelveHoursMs + 1}, {1, 1}},
      {{0, 1000, 20 * kDayMs, 20 * kDayMs + 1000}, {2, 2}},
      {{0, 10 * kDayMs, 5000}, {1, 2}},  // a time far out of order
  };
  for (const Case& c : cases) {
    std::vector<Sample> samples;
    for (std::int32_t t : c.times) samples.push_back({t, 1.0f, 0.0f, 0.0f, 0.0f});
    std::vector<std::size_t> sizes;
    std::int64_t points = 0;
    const auto pieces = SplitLongStretch(samples);
    for (std::span<const Sample> piece : pieces) {
      sizes.push_back(piece.size());
      points += static_cast<std::int64_t>(GridPoints(piece, kGridStepMs));
    }
    EXPECT_EQ(sizes, c.pieces) << c.times.back();
    EXPECT_LE(points, 2 * (kMaxStretchMs / 1000 * 64 + 1));
  }
  // Twenty days at one value: two short grids, not 110 million grid values.
  const std::vector<Sample> held = {{0, 1.0f, 0, 0, 0},
                                    {1000, 1.0f, 0, 0, 0},
                                    {20 * kDayMs, 1.0f, 0, 0, 0},
                                    {20 * kDayMs + 1000, 1.0f, 0, 0, 0}};
  const AcceptanceReport report = CheckAcceptance(SplitLongStretch(held));
  EXPECT_EQ(report.stretches, 2);
  EXPECT_EQ(report.grid_points, 2 * 65);
}

// Readings that are not numbers are passed over; they neither stop the filter nor become events.
TEST(AcceptanceCheck, UnreadableReadingsArePassedOver) {
  std::vector<Sample> ride = SyntheticRide(kVertical, 4.6f, 1.5);
  const AcceptanceReport clean = Check(ride);
  for (std::size_t k = 0; k < ride.size(); k += 97) {
    ride[k].vertical = std::numeric_limits<float>::quiet_NaN();
    ride[k + 1].lateral = std::numeric_limits<float>::infinity();
  }
  const AcceptanceReport holed = Check(ride);
  const SideAssessment& side = SideOf(holed, {kVertical, Side::kPositive});
  ASSERT_TRUE(side.worst);
  EXPECT_NEAR(side.worst->margin_g, SideOf(clean, {kVertical, Side::kPositive}).worst->margin_g,
              0.15);
  EXPECT_FALSE(holed.AnyBeyond());
  EXPECT_TRUE(std::isfinite(holed.onset[kLateral].g_per_s));

  std::vector<Sample> unreadable(64, Sample{0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0});
  for (std::size_t k = 0; k < unreadable.size(); ++k) unreadable[k].time = int(k * 16);
  const AcceptanceReport none = Check(unreadable);
  EXPECT_FALSE(none.onset[kVertical].found);
  EXPECT_TRUE(none.onset[kLateral].found);
}

}  // namespace
}  // namespace kestrova
