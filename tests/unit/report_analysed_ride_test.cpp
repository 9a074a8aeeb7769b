// The analysed ride and the ride set: what every output of the report reads of a ride, and how
// the rides of one report line up.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "report/analysed_ride.h"

namespace kestrova {
namespace {

// 1 s of riding at 100 ms a sample, nothing for 2 s (a hold), then 1 s more; vertical below 0 G
// for the last two samples before the hold.
std::unique_ptr<SampleStore> HeldRide() {
  auto store = std::make_unique<SampleStore>();
  std::int32_t n = 0;
  for (std::int32_t k = 0; k < 10; ++k) {
    const float vertical = k >= 8 ? -0.5f : 1.0f + 0.1f * static_cast<float>(k);
    store->slots[n++] = Sample{k * 100, vertical, 0.1f * static_cast<float>(k), 0, 30};
  }
  for (std::int32_t k = 0; k < 10; ++k) {
    store->slots[n++] = Sample{2900 + k * 100, 1.2f + 0.1f * static_cast<float>(k), 0, 0, 30};
  }
  store->count = n;
  return store;
}

TEST(AnalysedRide, EveryOutputReadsTheSameStretchesAroundAHold) {
  const auto store = HeldRide();
  const AnalysedRide ride = AnalyseRide(*store, "held.ksv", {});
  ASSERT_EQ(ride.stretches.size(), 2u);
  EXPECT_EQ(ride.stretches[0].last, 9);
  EXPECT_EQ(ride.stretches[1].first, 10);
  EXPECT_EQ(ride.column.report.holds, 1);
  ASSERT_TRUE(ride.column.acceptance.has_value());
  EXPECT_EQ(ride.column.acceptance->check.stretches, 2);
  // The airtime moment ends at its last sample's own time: the hold is no airtime.
  const std::vector<std::pair<std::int32_t, std::int32_t>> airtime = {{800, 900}};
  EXPECT_EQ(ride.airtime_moments, airtime);
  ASSERT_TRUE(ride.column.verdict.has_value());
  EXPECT_EQ(ride.align_ms, 0);
}

TEST(RideSet, RidesLineUpAtTheChosenMomentsOrAloneNotAtAll) {
  const auto first = HeldRide();
  const auto second = HeldRide();
  const RideSet chosen =
      MakeRideSet({{first.get(), "a.ksv", ""}, {second.get(), "b.ksv", "short"}}, {}, {1000, 2500});
  ASSERT_EQ(chosen.rides.size(), 2u);
  EXPECT_EQ(chosen.rides[0].align_ms, 1000);
  EXPECT_EQ(chosen.rides[1].align_ms, 2500);
  ASSERT_TRUE(chosen.rides[1].column.line_up.has_value());
  EXPECT_EQ(chosen.rides[1].column.line_up->how, RideLineUp::How::kChosen);
  EXPECT_EQ(chosen.rides[1].load_note, "short");
  EXPECT_EQ(chosen.Columns()[1].file, "b.ksv");

  const RideSet alone = MakeRideSet({{first.get(), "a.ksv", ""}}, {});
  EXPECT_FALSE(alone.rides[0].column.line_up.has_value());
  EXPECT_EQ(alone.rides[0].align_ms, 0);
}

}  // namespace
}  // namespace kestrova
