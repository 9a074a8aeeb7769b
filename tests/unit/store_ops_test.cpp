#include "recording/store_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace kestrova {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Slots from index 0 up, with the count set so that the last one listed is the pending slot.
struct Slot {
  std::int32_t time;
  float vertical;
  float lateral = 0;
  float acceleration = 0;
  float speed = 0;
};

void Fill(SampleStore& store, std::initializer_list<Slot> slots) {
  std::int32_t i = 0;
  for (const Slot& s : slots) {
    store.slots[i++] = Sample{s.time, s.vertical, s.lateral, s.acceleration, s.speed};
  }
  store.count = i - 1;
}

std::unique_ptr<SampleStore> StoreWith(std::initializer_list<Slot> slots) {
  auto store = std::make_unique<SampleStore>();
  Fill(*store, slots);
  return store;
}

// Times 0, 100 and 300 ms at speeds 30, 60 and 0, the pending slot at 400 ms.
std::unique_ptr<SampleStore> RideOfThreeSamples() {
  return StoreWith({{0, 1, 0, 0, 30}, {100, 1, 0, 0, 60}, {300, 1, 0, 0, 0}, {400, 1, 0, 0, 0}});
}

TEST(ComputeDistance, MphIsALeftRectangleIntegralInFeet) {
  auto store = RideOfThreeSamples();
  store->distance[4] = -7;  // stale, above the pending slot
  ComputeDistance(*store, /*mph=*/true);
  EXPECT_EQ(store->distance[0], 0.0f);
  EXPECT_EQ(store->distance[1], 4.4f);
  EXPECT_EQ(store->distance[2], 22.0f);
  EXPECT_EQ(store->distance[3], 22.0f);  // the last interval runs at slot 2's speed, 0
  EXPECT_EQ(store->distance[4], -7.0f);
  EXPECT_EQ(store->count, 3);
}

TEST(ComputeDistance, KphStepsInFloatWithAFactorJustAboveOneThirtySixHundredth) {
  auto store = RideOfThreeSamples();
  ComputeDistance(*store, /*mph=*/false);
  // The float factor lies a little above 1/3600, which lifts each total one float step above
  // the float nearest the exact 5/6 and 25/6 metres.
  EXPECT_EQ(store->distance[1], std::nextafter(5.0f / 6.0f, 1.0f));
  EXPECT_EQ(store->distance[2], std::nextafter(25.0f / 6.0f, 5.0f));
  EXPECT_EQ(store->distance[3], store->distance[2]);
}

TEST(ComputeDistance, UnitChosenAtEachCallOnly) {
  auto store = RideOfThreeSamples();
  ComputeDistance(*store, true);
  const float feet = store->distance[3];
  ComputeDistance(*store, false);
  EXPECT_NE(store->distance[3], feet);
  ComputeDistance(*store, true);
  EXPECT_EQ(store->distance[3], feet);
}

TEST(ComputeDistance, IncrementRoundedToFloatBeforeAdding) {
  // 1000 steps of 1 ms at 1 kph: each increment is the float factor itself, summed in float.
  auto store = std::make_unique<SampleStore>();
  for (std::int32_t k = 0; k <= 1000; ++k) store->slots[k] = Sample{k, 0, 0, 0, 1};
  store->count = 1000;
  ComputeDistance(*store, false);
  float total = 0;
  for (int k = 0; k < 1000; ++k) total += 0.00027777778f;
  EXPECT_EQ(store->distance[1000], total);
  EXPECT_NE(static_cast<double>(total), 1000 * static_cast<double>(0.00027777778f));
}

struct IntervalCase {
  const char* what;
  std::int32_t from;
  std::int32_t to;
  float speed;
  float expected;  // distance at slot 1 in feet
};

TEST(ComputeDistance, OddTimesAndValuesStayDefined) {
  const IntervalCase cases[] = {
      {"time wraps past the int32 top", kIntMax - 49, kIntMin + 50, 30, 4.4f},
      {"time goes backwards", 100, 0, 30, -4.4f},
      {"the widest span wraps to -1 ms", kIntMin, kIntMax, 30,
       static_cast<float>(-30 * double{0.0014666667f})},
      {"speed overflows the float range", 0, kIntMax, std::numeric_limits<float>::max(), kInf},
      {"negative overflow", 0, kIntMax, -std::numeric_limits<float>::max(), -kInf},
      {"infinite speed", 0, 10, kInf, kInf},
      {"infinite speed over no time", 0, 0, kInf, kNaN},
      {"NaN speed", 0, 10, kNaN, kNaN},
      {"huge but finite", 0, 100, 1e30f, static_cast<float>(1e30f * double{0.0014666667f} * 100)},
  };
  auto store = std::make_unique<SampleStore>();
  for (const auto& c : cases) {
    Fill(*store, {{c.from, 0, 0, 0, c.speed}, {c.to, 0, 0, 0, 0}});
    ComputeDistance(*store, true);
    const float got = store->distance[1];
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.what;
    } else {
      EXPECT_EQ(got, c.expected) << c.what;
    }
  }
}

TEST(ComputeDistance, WritesOnlyEntryZeroWithoutSamples) {
  auto store = StoreWith({{50, 0, 0, 0, 99}});
  store->distance[0] = 5;
  store->distance[1] = 5;
  ComputeDistance(*store, true);
  EXPECT_EQ(store->distance[0], 0.0f);
  EXPECT_EQ(store->distance[1], 5.0f);
}

TEST(ComputeDistance, FullStoreEndsAtThePendingSlot) {
  auto store = std::make_unique<SampleStore>();
  for (std::int32_t k = 0; k <= kMaxSamples; ++k) store->slots[k] = Sample{k, 0, 0, 0, 1};
  for (std::int32_t count : {kMaxSamples, kMaxSamples + 1, kIntMax}) {
    store->count = count;  // anything above the top is read as a full store
    ComputeDistance(*store, false);
    EXPECT_GT(store->distance[kMaxSamples], store->distance[kMaxSamples - 1]) << count;
  }
}

struct G {
  std::int32_t time;
  float vertical;
  float speed;
};

std::vector<G> Contents(const SampleStore& store, std::int32_t last) {
  std::vector<G> out;
  for (std::int32_t k = 0; k <= last; ++k) {
    out.push_back({store.slots[k].time, store.slots[k].vertical, store.slots[k].speed});
  }
  return out;
}

bool operator==(const G& a, const G& b) {
  return a.time == b.time && a.vertical == b.vertical && a.speed == b.speed;
}

TEST(CompactSamples, KeepsTheEndsOfEveryRun) {
  auto store = StoreWith({{0, 1, 5, 5},
                          {10, 1, 5, 5},
                          {20, 1, 5, 5},
                          {30, 2, 5, 5},
                          {40, 2, 5, 5},
                          {50, 2, 5, 5},
                          {60, 2, 5, 5},
                          {70, 0, 5, 5}});
  store->count = 6;  // slot 7, with vertical 0, lies after the pending slot
  CompactSamples(*store);
  EXPECT_EQ(store->count, 3);
  const std::vector<G> expected = {{0, 1, 0}, {20, 1, 0}, {30, 2, 0}, {60, 2, 0}};
  EXPECT_EQ(Contents(*store, 3), expected);
  // Above the new pending slot nothing is cleared.
  EXPECT_EQ(store->slots[4].time, 40);
  EXPECT_EQ(store->slots[6].time, 60);
}

TEST(CompactSamples, TestsTheThreeGValuesOnly) {
  // Speeds differ everywhere; slots 1 and 2 still sit inside a run of equal G and go. Kept slots
  // carry their own time and speed.
  auto store = StoreWith({{0, 1, 0, 0, 10},
                          {10, 1, 0, 0, 20},
                          {20, 1, 0, 0, 30},
                          {30, 1, 0, 0, 40},
                          {40, 1, 0.5f, 0, 50},
                          {50, 1, 0.5f, -0.25f, 60},
                          {60, 9, 9, 9, 70}});
  store->count = 5;
  CompactSamples(*store);
  ASSERT_EQ(store->count, 3);
  const std::vector<G> expected = {{0, 1, 10}, {30, 1, 40}, {40, 1, 50}, {50, 1, 60}};
  EXPECT_EQ(Contents(*store, 3), expected);
  EXPECT_EQ(store->slots[2].lateral, 0.5f);
  EXPECT_EQ(store->slots[3].acceleration, -0.25f);
}

struct SmallCountCase {
  const char* what;
  std::initializer_list<Slot> slots;  // the last listed is the slot after the pending slot
  std::int32_t expected_count;
};

TEST(CompactSamples, SmallCountsAndUnequalValues) {
  const SmallCountCase cases[] = {
      {"no samples", {{0, 1}, {10, 1}}, 0},
      {"pending equals both neighbours", {{0, 1}, {10, 1}, {20, 1}}, 0},
      {"pending differs from the slot after it", {{0, 1}, {10, 1}, {20, 3}}, 1},
      {"pending differs from slot 0", {{0, 3}, {10, 1}, {20, 1}}, 1},
      {"NaN never equals", {{0, kNaN}, {10, kNaN}, {20, kNaN}}, 1},
      {"signed zeros are equal", {{0, 0.0f}, {10, -0.0f}, {20, 0.0f}}, 0},
  };
  auto store = std::make_unique<SampleStore>();
  for (const auto& c : cases) {
    Fill(*store, c.slots);
    store->count -= 1;  // the last slot listed lies above the pending slot
    const Sample pending = store->PendingSlot();
    CompactSamples(*store);
    EXPECT_EQ(store->count, c.expected_count) << c.what;
    if (c.expected_count == 1) {
      EXPECT_EQ(store->slots[1].time, pending.time) << c.what;
    }
    EXPECT_EQ(store->slots[0].time, 0) << c.what;
  }
}

TEST(CompactSamples, PendingSlotAtTheTopHasNoRightNeighbour) {
  auto store = std::make_unique<SampleStore>();  // all G values zero: one long run
  for (std::int32_t k = 0; k <= kMaxSamples; ++k) store->slots[k].time = k;
  store->count = kMaxSamples;
  CompactSamples(*store);
  // Every element but the top one lies inside the run; the top one ends it, as if followed by a
  // different value.
  ASSERT_EQ(store->count, 1);
  EXPECT_EQ(store->slots[1].time, kMaxSamples);
}

TEST(CompactSamples, CountAboveTheStoreIsReadAsFull) {
  auto store = std::make_unique<SampleStore>();
  store->count = kMaxSamples + 5;
  CompactSamples(*store);
  EXPECT_EQ(store->count, 1);
  store->count = -3;
  CompactSamples(*store);
  EXPECT_EQ(store->count, -3);  // nothing to compact
}

struct CutCase {
  std::int32_t position;
  std::int32_t expected_count;
};

TEST(CutEnd, TheSliderPositionBecomesThePendingSlot) {
  const CutCase cases[] = {
      {0, 0},  {3, 3}, {6, 6}, {7, 6},  // beyond the samples: a cut never brings stale slots back
      {-1, 6},                          // not a slider position
  };
  auto store = std::make_unique<SampleStore>();
  for (const auto& c : cases) {
    Fill(*store, {{0, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}, {50, 6}, {60, 7}});
    store->distance[2] = 42;
    CutEnd(*store, c.position);
    EXPECT_EQ(store->count, c.expected_count) << c.position;
    EXPECT_EQ(store->slots[6].time, 60) << "nothing is cleared";
    EXPECT_EQ(store->distance[2], 42.0f) << "distances stay";
  }
  CutEnd(*store, 0);
  EXPECT_EQ(store->PendingSlot().time, 0);
}

}  // namespace
}  // namespace kestrova
