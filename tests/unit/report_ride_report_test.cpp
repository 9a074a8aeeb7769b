// The ride report over recordings made for the purpose: airtime moments, time beyond a limit,
// peaks and their times, and the recordings that test the rules (no samples, one sample, repeated
// and backward times, unreadable values).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "recording/store_ops.h"
#include "report/ride_report.h"

namespace kestrova {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Row {
  std::int32_t time;
  float vertical, lateral, acceleration, speed;
};

// One store for every case (a store is 24 MB): a report reads only the samples put in here.
const SampleStore* MakeStore(const std::vector<Row>& rows) {
  static const auto shared = std::make_unique<SampleStore>();
  SampleStore* store = shared.get();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    store->slots[i] = Sample{r.time, r.vertical, r.lateral, r.acceleration, r.speed};
  }
  store->count = static_cast<std::int32_t>(rows.size());
  // The pending slot holds a reading that was never a sample: it must change nothing.
  store->slots[rows.size()] = Sample{999'999, -9, 9, 9, 999};
  ComputeDistance(*store, /*mph=*/true);
  return store;
}

// A ride with two airtime moments below 0 G: 200 ms from 1.1 s, then 300 ms from 1.6 s.
const std::vector<Row> kTwoMoments = {
    {1000, 1.0f, 0, 0, 40},  {1100, -0.2f, 0, 0, 41}, {1200, -0.5f, 0, 0, 42},
    {1300, 1.2f, 0, 0, 43},  {1600, -0.1f, 0, 0, 44}, {1700, -0.1f, 0, 0, 45},
    {1750, -0.3f, 0, 0, 46}, {1900, 0.0f, 0, 0, 47},  {2000, 1.0f, 0, 0, 48},
};

TEST(RideReport, AirtimeMomentsAreTheLongestRunsBelowTheThreshold) {
  const SampleStore* store = MakeStore(kTwoMoments);
  struct Case {
    float below;
    std::int64_t total_ms;
    std::int32_t moments;
    std::int64_t longest_ms;
    std::int32_t longest_start_ms;
  } cases[] = {
      {0.0f, 500, 2, 300, 1600},    // 0.0 itself is not below 0.0
      {-0.25f, 250, 2, 150, 1750},  // the 1.2 s moment and the 1.75 s one
      {-1.0f, 0, 0, 0, 0},         {0.05f, 600, 2, 400, 1600},  // now 1.9 s joins the second moment
      {5.0f, 1000, 1, 1000, 1000},  // the whole ride; the last sample lasts nothing
  };
  for (const Case& c : cases) {
    RideReportOptions options;
    options.airtime_below = c.below;
    const RideReport r = ComputeRideReport(*store, options);
    EXPECT_EQ(r.airtime.total_ms, c.total_ms) << c.below;
    EXPECT_EQ(r.airtime.runs, c.moments) << c.below;
    EXPECT_EQ(r.airtime.longest_ms, c.longest_ms) << c.below;
    EXPECT_EQ(r.airtime.longest_start_ms, c.longest_start_ms) << c.below;
    EXPECT_EQ(r.airtime_below, c.below);
  }
}

TEST(RideReport, OfEqualMomentsTheFirstIsTheLongest) {
  const SampleStore* store = MakeStore({{0, -1, 0, 0, 0},
                                        {100, 1, 0, 0, 0},
                                        {200, -1, 0, 0, 0},
                                        {300, 1, 0, 0, 0},
                                        {400, 1, 0, 0, 0}});
  const RideReport r = ComputeRideReport(*store);
  EXPECT_EQ(r.airtime.runs, 2);
  EXPECT_EQ(r.airtime.longest_ms, 100);
  EXPECT_EQ(r.airtime.longest_start_ms, 0);
  EXPECT_EQ(r.airtime.longest_first, 0);
  EXPECT_EQ(r.airtime.longest_last, 0);
}

// The vertical G stays above the default upper limit (4.9) for exactly 500 ms in one stretch,
// and for 40 ms in another; a reading equal to a limit is inside it.
TEST(RideReport, TimeBeyondEachLimit) {
  const SampleStore* store = MakeStore({
      {0, 1.0f, 0, 0, 30},
      {500, 5.0f, 1.9f, 0, 30},     // beyond 4.9 from here ...
      {600, 6.5f, 0, -2.1f, 30},    // acceleration below -2.0 for 337 ms
      {937, 4.95f, 0, 0, 30},       // ... to here
      {1000, 4.9f, -1.95f, 0, 30},  // exactly the limit: inside; lateral below -1.9 for 10 ms
      {1010, 1.0f, 0, 0, 30},
      {2000, 5.0f, 0, 0, 30},  // beyond for 40 ms
      {2040, 1.0f, 0, 0, 30},
  });
  const RideReport r = ComputeRideReport(*store);
  struct Expected {
    Channel channel;
    bool upper;
    std::int16_t tenths;
    std::int64_t total_ms, longest_ms;
    std::int32_t runs, longest_start_ms;
  } expected[kRideLimits] = {
      {kVertical, true, 49, 540, 500, 2, 500}, {kVertical, false, -20, 0, 0, 0, 0},
      {kLateral, true, 19, 0, 0, 0, 0},        {kLateral, false, -19, 10, 10, 1, 1000},
      {kAcceleration, true, 20, 0, 0, 0, 0},   {kAcceleration, false, -20, 337, 337, 1, 600},
  };
  for (int k = 0; k < kRideLimits; ++k) {
    const RideLimit& limit = r.limits[k];
    const Expected& e = expected[k];
    EXPECT_EQ(limit.channel, e.channel) << k;
    EXPECT_EQ(limit.upper, e.upper) << k;
    EXPECT_EQ(limit.tenths, e.tenths) << k;
    EXPECT_EQ(limit.value, static_cast<float>(e.tenths / 10.0)) << k;
    EXPECT_EQ(limit.beyond.total_ms, e.total_ms) << k;
    EXPECT_EQ(limit.beyond.longest_ms, e.longest_ms) << k;
    EXPECT_EQ(limit.beyond.runs, e.runs) << k;
    EXPECT_EQ(limit.beyond.longest_start_ms, e.longest_start_ms) << k;
  }
}

TEST(RideReport, LimitsGivenInTenthsReplaceTheWindowDefaults) {
  const SampleStore* store =
      MakeStore({{0, 3.0f, 0, 0, 0}, {250, 1.0f, 0, 0, 0}, {300, 1.0f, 0, 0, 0}});
  RideReportOptions options;
  options.limits = {{{25, -100}, {100, -100}, {100, -100}, {}}};
  const RideReport r = ComputeRideReport(*store, options);
  EXPECT_EQ(r.limits[0].value, 2.5f);
  EXPECT_EQ(r.limits[0].beyond.total_ms, 250);
  EXPECT_EQ(r.limits[1].value, -10.0f);
  EXPECT_EQ(ComputeRideReport(*store).limits[0].beyond.total_ms, 0);  // 4.9 by default
}

TEST(RideReport, PeaksTakeTheFirstSampleThatReachesThem) {
  const SampleStore* store = MakeStore({
      {40, 1.0f, 0.5f, 0.1f, 10},
      {140, 3.5f, -2.25f, -0.7f, 62.5f},
      {240, -1.5f, 2.25f, 0.9f, 62.5f},
      {340, 3.5f, 1.0f, -0.7f, 20},
      {440, -1.5f, -1.0f, 0.9f, 0},
  });
  const RideReport r = ComputeRideReport(*store);
  struct Case {
    const char* name;
    const RidePeak& peak;
    float value, reading;
    std::int32_t time_ms;
  } cases[] = {
      {"top speed", r.highest[kSpeed], 62.5f, 62.5f, 140},
      {"vertical max", r.highest[kVertical], 3.5f, 3.5f, 140},
      {"vertical min", r.lowest[kVertical], -1.5f, -1.5f, 240},
      {"lateral", r.highest[kLateral], 2.25f, -2.25f, 140},  // the negative side came first
      {"acceleration max", r.highest[kAcceleration], 0.9f, 0.9f, 240},
      {"acceleration min", r.lowest[kAcceleration], -0.7f, -0.7f, 140},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.peak.found) << c.name;
    EXPECT_EQ(c.peak.value, c.value) << c.name;
    EXPECT_EQ(c.peak.reading, c.reading) << c.name;
    EXPECT_EQ(c.peak.time_ms, c.time_ms) << c.name;
  }
  // Only the channels whose lowest reading is a figure keep one.
  EXPECT_FALSE(r.lowest[kLateral].found);
  EXPECT_FALSE(r.lowest[kSpeed].found);
  EXPECT_EQ(r.samples, 5);
  EXPECT_EQ(r.duration_ms, 400);
  EXPECT_EQ(r.first_time_ms, 40);
  EXPECT_EQ(r.last_time_ms, 440);
  EXPECT_TRUE(r.distance_found);
  EXPECT_EQ(r.distance, store->distance[4]);
  EXPECT_GT(r.distance, 0.0f);
}

// Two runs of the same ride that differ in one lateral reading differ in that peak only.
TEST(RideReport, RidesDifferingInOnePeakDifferInThatFigureOnly) {
  std::vector<Row> rows = kTwoMoments;
  const RideReport a = ComputeRideReport(*MakeStore(rows));
  rows[5].lateral = -1.4f;
  const RideReport b = ComputeRideReport(*MakeStore(rows));
  EXPECT_EQ(a.highest[kLateral].value, 0.0f);
  EXPECT_EQ(b.highest[kLateral].value, 1.4f);
  EXPECT_EQ(b.highest[kLateral].reading, -1.4f);
  EXPECT_EQ(b.highest[kLateral].time_ms, 1700);
  const std::pair<const RidePeak&, const RidePeak&> same[] = {
      {a.highest[kSpeed], b.highest[kSpeed]},
      {a.highest[kVertical], b.highest[kVertical]},
      {a.lowest[kVertical], b.lowest[kVertical]},
      {a.highest[kAcceleration], b.highest[kAcceleration]},
      {a.lowest[kAcceleration], b.lowest[kAcceleration]},
  };
  for (const auto& [p, q] : same) {
    EXPECT_EQ(p.value, q.value);
    EXPECT_EQ(p.time_ms, q.time_ms);
  }
  EXPECT_EQ(a.airtime.total_ms, b.airtime.total_ms);
  EXPECT_EQ(a.duration_ms, b.duration_ms);
  EXPECT_EQ(a.distance, b.distance);
}

TEST(RideReport, WithoutSamplesNothingIsFound) {
  const SampleStore* store = MakeStore({});
  const RideReport r = ComputeRideReport(*store);
  EXPECT_EQ(r.samples, 0);
  EXPECT_EQ(r.duration_ms, 0);
  EXPECT_FALSE(r.distance_found);
  for (const RidePeak* p :
       {&r.highest[kSpeed], &r.highest[kVertical], &r.lowest[kVertical], &r.highest[kLateral],
        &r.highest[kAcceleration], &r.lowest[kAcceleration]}) {
    EXPECT_FALSE(p->found);
  }
  EXPECT_EQ(r.airtime.runs, 0);
  EXPECT_EQ(r.limits[5].value, -2.0f);  // the limits are still named
}

TEST(RideReport, OneSampleLastsNothing) {
  const SampleStore* store = MakeStore({{1234, -0.5f, 0, 0, 12}});
  const RideReport r = ComputeRideReport(*store);
  EXPECT_EQ(r.duration_ms, 0);
  EXPECT_EQ(r.first_time_ms, 1234);
  EXPECT_EQ(r.last_time_ms, 1234);
  EXPECT_EQ(r.highest[kSpeed].time_ms, 1234);
  EXPECT_EQ(r.lowest[kVertical].value, -0.5f);
  EXPECT_EQ(r.airtime.runs, 1);  // a moment of one sample, the last: it lasts 0 s
  EXPECT_EQ(r.airtime.total_ms, 0);
  EXPECT_EQ(r.airtime.longest_start_ms, 1234);
  EXPECT_TRUE(r.distance_found);
  EXPECT_EQ(r.distance, 0.0f);
}

TEST(RideReport, RepeatedAndBackwardTimesAddNoDuration) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::int64_t duration_ms, airtime_ms;
    std::int32_t backward_steps;
  } cases[] = {
      {"repeated",
       {{0, -1, 0, 0, 0}, {100, -1, 0, 0, 0}, {100, -1, 0, 0, 0}, {150, 1, 0, 0, 0}},
       150,
       150,
       0},
      {"backwards",
       {{0, -1, 0, 0, 0}, {500, -1, 0, 0, 0}, {200, -1, 0, 0, 0}, {300, 1, 0, 0, 0}},
       600,
       600,
       1},
      {"all backwards", {{900, -1, 0, 0, 0}, {600, 1, 0, 0, 0}, {300, -1, 0, 0, 0}}, 0, 0, 2},
      // The same readings at both ends: a value held, not a gap.
      {"extremes",
       {{std::numeric_limits<std::int32_t>::min(), -1, 0, 0, 0},
        {std::numeric_limits<std::int32_t>::max(), -1, 0, 0, 0}},
       4'294'967'295LL,
       4'294'967'295LL,
       0},
  };
  for (const Case& c : cases) {
    const RideReport r = ComputeRideReport(*MakeStore(c.rows));
    EXPECT_EQ(r.duration_ms, c.duration_ms) << c.name;
    EXPECT_EQ(r.airtime.total_ms, c.airtime_ms) << c.name;
    EXPECT_EQ(r.backward_steps, c.backward_steps) << c.name;
  }
}

// NaN and infinities are unreadable: counted, never a peak, never airtime nor beyond a limit.
TEST(RideReport, UnreadableValuesAreCountedAndNeverAPeak) {
  const SampleStore* store = MakeStore({
      {0, kNaN, kInf, -kInf, kInf},
      {100, 1.5f, -0.5f, 0.25f, 30},
      {200, -kInf, kNaN, kInf, kNaN},
      {300, kInf, 0.5f, 0.5f, 40},
      {400, 2.0f, 0, 0, 35},
  });
  const RideReport r = ComputeRideReport(*store);
  EXPECT_EQ(r.unreadable[kVertical], 3);
  EXPECT_EQ(r.unreadable[kLateral], 2);
  EXPECT_EQ(r.unreadable[kAcceleration], 2);
  EXPECT_EQ(r.unreadable[kSpeed], 2);
  EXPECT_EQ(r.UnreadableTotal(), 9);
  EXPECT_EQ(r.highest[kVertical].value, 2.0f);
  EXPECT_EQ(r.highest[kVertical].time_ms, 400);
  EXPECT_EQ(r.lowest[kVertical].value, 1.5f);
  EXPECT_EQ(r.highest[kLateral].value, 0.5f);
  EXPECT_EQ(r.highest[kLateral].time_ms, 100);
  EXPECT_EQ(r.highest[kAcceleration].value, 0.5f);
  EXPECT_EQ(r.lowest[kAcceleration].value, 0.0f);
  EXPECT_EQ(r.highest[kSpeed].value, 40.0f);
  EXPECT_EQ(r.airtime.runs, 0);  // -inf is no airtime
  for (const RideLimit& limit : r.limits) EXPECT_EQ(limit.beyond.runs, 0) << limit.tenths;
  EXPECT_FALSE(r.distance_found);  // the NaN speed made the distance unreadable

  const SampleStore* all_bad =
      MakeStore({{0, kNaN, kNaN, kNaN, kNaN}, {10, kInf, kInf, kInf, kInf}});
  const RideReport none = ComputeRideReport(*all_bad);
  EXPECT_FALSE(none.highest[kVertical].found);
  EXPECT_FALSE(none.highest[kLateral].found);
  EXPECT_FALSE(none.highest[kSpeed].found);
  EXPECT_EQ(none.duration_ms, 10);
}

// A ride at 16 ms a sample whose lateral G is above the 1.9 G limit for 3.95 s from 30 s. With
// `hold_ms`, the recording is held that long after the sample that broke the limit, as an
// automatic pause holds it until the rider goes on.
std::vector<Row> LateralRide(std::int32_t hold_ms) {
  std::vector<Row> rows;
  for (std::int32_t t = 0; t <= 60'000; t += 16) {
    const bool beyond = t >= 30'000 && t < 33'950;
    const float wave = 0.1f * static_cast<float>(t % 160) / 16;
    rows.push_back({t > 30'000 ? t + hold_ms : t, 1.0f + wave, beyond ? 2.2f : wave, 0.1f, 40});
  }
  return rows;
}

// The same ride recorded without "Optimize Data": it stands in the station for its first second
// (three samples in a row and more with the same readings), and the first sample after the hold
// repeats the breaking sample's readings, as a paused simulator still shows them.
std::vector<Row> UncompactedLateralRide(std::int32_t hold_ms) {
  std::vector<Row> rows = LateralRide(hold_ms);
  for (Row& row : rows) {
    if (row.time < 1000) row = {row.time, 1.0f, 0, 0, 0};
  }
  const auto breaking =
      std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.time == 30'000; });
  std::next(breaking)->vertical = breaking->vertical;
  std::next(breaking)->lateral = breaking->lateral;
  return rows;
}

// A ride at 16 ms a sample with vertical G at 4.0 G for 2 s from 4 s and changing readings
// elsewhere, compacted as "Optimize Data" compacts it.
const SampleStore* CompactedRide() {
  std::vector<Row> rows;
  for (std::int32_t t = 0; t < 10'000; t += 16) {
    const float vertical =
        t >= 4000 && t < 6000 ? 4.0f : 1.0f + 0.1f * static_cast<float>(t % 112) / 16;
    rows.push_back({t, vertical, 0, 0, 40});
  }
  auto* store = const_cast<SampleStore*>(MakeStore(rows));
  CompactSamples(*store);
  ComputeDistance(*store, true);
  return store;
}

TEST(RideReport, AHoldOrGapIsNoRideTimeButAStretchThatHeldOneValueIs) {
  RideReportOptions high_vertical;
  high_vertical.limits[kVertical].max = 39;  // above 3.9 G
  const struct {
    const char* ride;
    std::vector<Row> rows;
    bool compacted;
    RideReportOptions options;
    int limit;  // the limit looked at: vertical above, lateral above
    std::int64_t beyond_ms, duration_ms;
    std::int32_t holds;
    std::int64_t held_ms;
  } cases[] = {
      // Without the hold, the 3.95 s: 247 samples of 16 ms above the limit from 30 s.
      {"ride", LateralRide(0), false, {}, 2, 3952, 60'000, 0, 0},
      // The hold lasts nothing, nor does the breaking sample before it.
      {"held ride", LateralRide(50'000), false, {}, 2, 3936, 59'984, 1, 50'016},
      // The 2 s at 4.0 G are two samples 1984 ms apart with the same readings, then 16 ms.
      {"compacted ride", {}, true, high_vertical, 0, 2000, 9984, 0, 0},
      // Not compacted: a long interval is a hold even between the same readings.
      {"held ride, not compacted",
       UncompactedLateralRide(50'000),
       false,
       {},
       2,
       3936,
       59'984,
       1,
       50'016},
  };
  for (const auto& c : cases) {
    const SampleStore* store = c.compacted ? CompactedRide() : MakeStore(c.rows);
    const RideReport r = ComputeRideReport(*store, c.options);
    EXPECT_EQ(r.limits[c.limit].beyond.total_ms, c.beyond_ms) << c.ride;
    EXPECT_EQ(r.duration_ms, c.duration_ms) << c.ride;
    EXPECT_EQ(r.holds, c.holds) << c.ride;
    EXPECT_EQ(r.held_ms, c.held_ms) << c.ride;
  }
  // The peak is the breaking sample's reading, at its time.
  const RideReport held = ComputeRideReport(*MakeStore(LateralRide(50'000)));
  EXPECT_EQ(held.highest[kLateral].value, 2.2f);
  EXPECT_EQ(held.highest[kLateral].time_ms, 30'000);
}

TEST(RideReport, RunsAndStretchesEndAtAHold) {
  // Airtime from 0 ms, held after 32 ms for 10 s, and airtime again after it.
  const SampleStore* store = MakeStore({{0, -0.5f, 0, 0, 0},
                                        {16, -0.4f, 0, 0, 0},
                                        {32, -0.3f, 0, 0, 0},
                                        {10'032, -0.2f, 0, 0, 0},
                                        {10'048, -0.1f, 0, 0, 0},
                                        {10'064, 1.0f, 0, 0, 0},
                                        {20'064, 1.0f, 0, 0, 0},  // one value held 10 s
                                        {20'080, 1.1f, 0, 0, 0}});
  const RideReport r = ComputeRideReport(*store);
  EXPECT_EQ(r.airtime.runs, 2);
  EXPECT_EQ(r.airtime.total_ms, 32 + 32);
  EXPECT_EQ(r.holds, 1);
  EXPECT_EQ(r.held_ms, 10'000);
  const std::vector<std::pair<std::int32_t, std::int32_t>> moments = {{0, 32}, {10'032, 10'064}};
  EXPECT_EQ(AirtimeMoments(*store, 0), moments);
  const std::vector<RidingStretch> stretches = RidingStretches(*store);
  ASSERT_EQ(stretches.size(), 2u);
  EXPECT_EQ(stretches[0].first, 0);
  EXPECT_EQ(stretches[0].last, 2);
  EXPECT_EQ(stretches[1].first, 3);
  EXPECT_EQ(stretches[1].last, 7);
  EXPECT_TRUE(RidingStretches(*MakeStore({})).empty());
}

// The report's distance is travelled in the intervals its duration counts: holds, gaps and
// intervals whose time goes backwards add nothing (the store's series keeps every signed step).
TEST(RideReport, DistanceLeavesHoldsGapsAndBackwardStepsOut) {
  constexpr std::int32_t kDays24 = 24 * 24 * 3600 * 1000;
  constexpr double kFeetPerMs = 0.0014666667 * 60;  // at 60 mph
  std::vector<Row> compacted_with_gap;
  for (std::int32_t t = 0; t < 4000; t += 16) {
    // 1 s at one value (compacted to its ends), then a gap of 30 s between different readings.
    const float vertical = t >= 1000 && t < 2000 ? 4.0f : 1.0f + 0.01f * static_cast<float>(t);
    compacted_with_gap.push_back({t < 3000 ? t : t + 30'000, vertical, 0, 0, 60});
  }
  const struct {
    const char* ride;
    std::vector<Row> rows;
    bool compact;
    double ride_ms;  // the time the distance is travelled in, at 60 mph throughout
  } cases[] = {
      {"a 24-day gap",
       {{0, 1, 0, 0, 60}, {kDays24, 1.5f, 0, 0, 60}, {kDays24 + 100, 1, 0, 0, 60}},
       false,
       100},
      {"time going backwards",
       {{0, 1, 0, 0, 60}, {500, 1.1f, 0, 0, 60}, {200, 1.2f, 0, 0, 60}, {300, 1.3f, 0, 0, 60}},
       false,
       600},
      {"all backwards", {{900, 1, 0, 0, 60}, {600, 1.1f, 0, 0, 60}}, false, 0},
      {"a stretch at one value compacted, and a gap", compacted_with_gap, true, 3984 - 16},
  };
  for (const auto& c : cases) {
    auto* store = const_cast<SampleStore*>(MakeStore(c.rows));
    if (c.compact) {
      CompactSamples(*store);
      ComputeDistance(*store, true);
    }
    const RideReport r = ComputeRideReport(*store);
    EXPECT_TRUE(r.distance_found) << c.ride;
    EXPECT_NEAR(r.distance, c.ride_ms * kFeetPerMs, 1e-4 * c.ride_ms * kFeetPerMs + 1e-3) << c.ride;
    EXPECT_EQ(static_cast<double>(r.duration_ms), c.ride_ms) << c.ride;
    EXPECT_GE(r.distance, 0.0f) << c.ride;
  }
  // Without holds and backward steps it is the series' last value, to the bit; in kph, metres.
  SampleStore* plain = const_cast<SampleStore*>(MakeStore(LateralRide(0)));
  EXPECT_EQ(ComputeRideReport(*plain).distance, plain->distance[plain->count - 1]);
  ComputeDistance(*plain, /*mph=*/false);
  RideReportOptions kph;
  kph.mph = false;
  EXPECT_EQ(ComputeRideReport(*plain, kph).distance, plain->distance[plain->count - 1]);
}

}  // namespace
}  // namespace kestrova
