// Rides lined up by their speed traces: two recordings of the demo ride started apart, and two
// different rides.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "acceptance/ride_alignment.h"
#include "ride_profile.h"

namespace kestrova {
namespace {

// A recording at the clock's 64 boundaries a second of `speed_at(seconds)`, for `seconds`, with
// speeds as the strip shows them (tenths).
std::vector<Sample> Record(const std::function<double(double)>& speed_at, double seconds) {
  std::vector<Sample> samples;
  for (std::int64_t k = 0; k / 64.0 <= seconds; ++k) {
    const auto time = static_cast<std::int32_t>(std::floor(static_cast<double>(k) * 15.625));
    const auto speed = static_cast<float>(std::round(speed_at(time / 1000.0) * 10) / 10);
    samples.push_back({time, 1.0f, 0.0f, 0.0f, speed});
  }
  return samples;
}

TEST(RideAlignment, TwoCopiesOfARideShiftedApartLineUpWithinOneSample) {
  const ridesim::RideProfile ride = ridesim::BuiltInRide();
  const double length_s = static_cast<double>(ride.DurationMs()) / 1000;
  const auto demo = [&](double s) { return ride.At(static_cast<std::int64_t>(s * 1000)).speed; };
  struct Case {
    double first_late_s, later_late_s, shift_ms;
  } cases[] = {{0, 3.21, 3210}, {3.21, 0, -3210}, {10, 0.5, -9500}, {1, 1, 0}};
  for (const Case& c : cases) {
    // Each recording starts some seconds before the ride, at the station.
    const auto first =
        Record([&](double s) { return demo(s - c.first_late_s); }, length_s + c.first_late_s);
    const auto later =
        Record([&](double s) { return demo(s - c.later_late_s); }, length_s + c.later_late_s + 2);
    const RideShift shift = BestSpeedShift(first, later);
    EXPECT_TRUE(shift.matched) << c.shift_ms;
    EXPECT_NEAR(shift.shift_ms, c.shift_ms, 15.625) << "r " << shift.correlation;
    EXPECT_GT(shift.correlation, 0.99);
  }
}

TEST(RideAlignment, UnrelatedRidesStayAtTheirStarts) {
  const ridesim::RideProfile ride = ridesim::BuiltInRide();
  const double length_s = static_cast<double>(ride.DurationMs()) / 1000;
  const auto demo = [&](double s) { return ride.At(static_cast<std::int64_t>(s * 1000)).speed; };
  // A launched ride: up to 60 mph in 3 s, slowing through hills of a 9-s period.
  const auto launched = [](double s) {
    return s < 3 ? 20 * s : 40 + 20 * std::cos(2 * 3.14159265 * (s - 3) / 9);
  };
  const auto first = Record(demo, length_s);
  const auto other = Record(launched, 80);
  const RideShift shift = BestSpeedShift(first, other);
  EXPECT_FALSE(shift.matched) << "r " << shift.correlation;
  EXPECT_EQ(shift.shift_ms, 0);
  EXPECT_LT(shift.correlation, kGoodSpeedMatch);

  // A ride standing still all along matches nothing either.
  const RideShift still = BestSpeedShift(first, Record([](double) { return 0.0; }, 60));
  EXPECT_FALSE(still.matched);
  EXPECT_FALSE(still.tried);
  EXPECT_TRUE(shift.tried);
  EXPECT_FALSE(BestSpeedShift(first, {}).matched);
}

}  // namespace
}  // namespace kestrova
