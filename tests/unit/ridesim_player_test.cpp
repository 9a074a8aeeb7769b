#include <gtest/gtest.h>

#include "hud_values.h"
#include "ride_player.h"

namespace kestrova::ridesim {
namespace {

RideProfile TenSecondRide() {
  return RideProfile({{0, {1.0, 0, 0, 20}}, {10'000, {1.0, 0, 0, 0}}});
}

TEST(RidePlayer, PlaysPausesAndStopsAtTheEnd) {
  RidePlayer player(TenSecondRide(), {});
  player.Advance(2'000);
  EXPECT_EQ(player.RideTimeMs(), 2'000);
  // Speed falls evenly from 20 to 0 in 10,000 ms, so 2,000 ms in it is 20 - 4 = 16.
  EXPECT_DOUBLE_EQ(player.Current().speed, 16);

  EXPECT_TRUE(player.HandleKey('P'));
  EXPECT_TRUE(player.Paused());
  player.Advance(5'000);
  EXPECT_EQ(player.RideTimeMs(), 2'000) << "a paused ride does not move";
  EXPECT_TRUE(player.HandleKey('p'));
  EXPECT_FALSE(player.Paused());

  player.Advance(60'000);
  EXPECT_TRUE(player.Finished());
  EXPECT_EQ(player.RideTimeMs(), 10'000);
  EXPECT_EQ(player.Current().speed, 0);
}

TEST(RidePlayer, ChangeCarRestartsFromTheStationInTheNextCar) {
  RidePlayer player(TenSecondRide(), {});
  player.Advance(7'000);
  EXPECT_TRUE(player.HandleKey('C'));
  EXPECT_EQ(player.Car(), 2);
  EXPECT_EQ(player.RideTimeMs(), 0);
  EXPECT_TRUE(player.HandleKey('c'));
  EXPECT_EQ(player.Car(), 3);
  // The train is at car 3 here; kCarsPerTrain - 2 more presses go one past the last car, which is
  // car 1.
  for (int i = 0; i < kCarsPerTrain - 2; ++i) player.HandleKey('C');
  EXPECT_EQ(player.Car(), 1) << "wraps round the train";
}

TEST(RidePlayer, IgnoresOtherKeys) {
  RidePlayer player(TenSecondRide(), {});
  for (char key : {'x', 'Q', ' ', '\r', '\0'}) EXPECT_FALSE(player.HandleKey(key)) << int{key};
  EXPECT_FALSE(player.Paused());
  EXPECT_EQ(player.Car(), 1);
}

TEST(RidePlayer, SpeedScaleAndStandingStart) {
  struct Case {
    PlayerOptions options;
    std::int64_t real_ms;
    int steps;
    std::int64_t expected_ride_ms;
  };
  // In the second case each step of 3 ms is worth 1.5 ms of ride, and ten make 15; dropping the
  // fraction each time would give 10. A standing start begins at the ride's end, so its time is
  // 10,000 whatever is added.
  const Case cases[] = {
      {{4.0, false}, 1'000, 1, 4'000},
      {{0.5, false}, 3, 10, 15},  // fractions of a millisecond carry over
      {{1.0, true}, 1'000, 3, 10'000},
      {{-2.0, false}, 1'000, 1, 1'000},  // a nonsense scale plays at normal speed
  };
  for (const Case& c : cases) {
    RidePlayer player(TenSecondRide(), c.options);
    for (int i = 0; i < c.steps; ++i) player.Advance(c.real_ms);
    EXPECT_EQ(player.RideTimeMs(), c.expected_ride_ms) << c.options.speed_scale;
  }
  RidePlayer standing(TenSecondRide(), {1.0, true});
  EXPECT_EQ(standing.Current().speed, 0);
  // Changing the car sets the ride time back to 0, so one second later the speed is 18.
  standing.HandleKey('C');
  standing.Advance(1'000);
  EXPECT_GT(standing.Current().speed, 0) << "the next car leaves the station";
}

TEST(RidePlayer, WaitsInTheStationForAClickBeforeEachCar) {
  RidePlayer player(TenSecondRide(), {1.0, false, true});
  EXPECT_TRUE(player.WaitingForClick());
  EXPECT_EQ(player.Current().speed, 0) << "standing in the station";
  player.Advance(5'000);
  EXPECT_TRUE(player.WaitingForClick()) << "time alone starts nothing";
  EXPECT_EQ(player.NextCar(), 1);

  EXPECT_TRUE(player.HandleClick());
  EXPECT_EQ(player.Car(), 1) << "the first click sends the first car";
  EXPECT_FALSE(player.WaitingForClick());
  player.Advance(2'000);
  EXPECT_EQ(player.RideTimeMs(), 2'000);
  EXPECT_FALSE(player.HandleClick()) << "a click during the ride changes nothing";
  EXPECT_EQ(player.RideTimeMs(), 2'000);

  player.Advance(60'000);
  EXPECT_TRUE(player.WaitingForClick()) << "after the ride it waits again";
  EXPECT_EQ(player.NextCar(), 2);
  EXPECT_TRUE(player.HandleClick());
  EXPECT_EQ(player.Car(), 2);
  EXPECT_EQ(player.RideTimeMs(), 0);
  player.Advance(1'000);
  EXPECT_GT(player.Current().speed, 0) << "the next car leaves the station";
}

TEST(RidePlayer, ClicksStartNothingUnlessTheRideWaitsForThem) {
  struct Case {
    const char* what;
    PlayerOptions options;
    char key_first;  // 0: none
    int car_after_key;
  };
  const Case cases[] = {
      {"waiting: C sends the first car as a click would", {1.0, false, true}, 'C', 1},
      {"standing until C: C sends the next car", {1.0, true, false}, 'C', 2},
      {"moving from the start", {1.0, false, false}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RidePlayer player(TenSecondRide(), c.options);
    if (c.key_first != 0) {
      EXPECT_TRUE(player.HandleKey(c.key_first));
    }
    EXPECT_EQ(player.Car(), c.car_after_key);
    EXPECT_EQ(player.RideTimeMs(), 0);
    EXPECT_FALSE(player.HandleClick()) << "the car is on its way";
    player.Advance(60'000);
    EXPECT_TRUE(player.Finished());
    // At the end of the ride only the waiting ride takes a click.
    EXPECT_EQ(player.HandleClick(), c.options.waits_for_click);
    EXPECT_EQ(player.Finished(), !c.options.waits_for_click);
  }
}

TEST(HudValues, RoundsClampsAndColours) {
  struct Case {
    RideReading reading;
    HudValues expected;
  };
  // G values become tenths, rounded and held within -99 to 99: 2.26 gives 23 and 12.0 gives 99.
  // Speed is rounded to a whole number within 0 to 999.
  const Case cases[] = {
      {{1.04, -0.04, 0.05, 44.6}, {10, 0, 1, 45}},
      {{-0.96, 2.26, -2.5, 0.4}, {-10, 23, -25, 0}},
      {{12.0, -15.0, 9.94, 1500}, {99, -99, 99, 999}},
      {{0.0, 0.0, 0.0, -3}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHud(c.reading), c.expected) << c.reading.vertical;
  EXPECT_FALSE(ShownRed(25));
  EXPECT_TRUE(ShownRed(26));
  EXPECT_FALSE(ShownRed(-25));
  EXPECT_TRUE(ShownRed(-26));
}

}  // namespace
}  // namespace kestrova::ridesim
