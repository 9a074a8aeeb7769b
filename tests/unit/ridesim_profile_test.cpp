/*
 * Checks the path from CSV text to a reading at any moment of a ride. ParseRideCsv turns the text
 * into timed points or an error that names a line, and RideProfile interpolates between such
 * points. The ride built into the program is then sampled through the same At call and held to the
 * features a recording test needs, such as negative vertical G and a standstill at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "ride_profile.h"

namespace kestrova::ridesim {
namespace {

const std::string kHeader = "time_ms,vertical,lateral,acceleration,speed\n";

TEST(RideCsv, ReadsRowsWithTheirValues) {
  // One text holds the variations the parser must put up with: a UTF-8 byte order mark, both kinds
  // of line end, an empty line, blanks around values and a plus sign.
  const auto result = ParseRideCsv("\xEF\xBB\xBF" + kHeader +
                                   "0,1.0,0,0.1,5\r\n"
                                   "\n"
                                   " 1500 , -0.7 ,2.25,+0.5,58 \r\n");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.points.size(), 2u);
  EXPECT_EQ(result.points[1].time_ms, 1500);
  EXPECT_DOUBLE_EQ(result.points[1].reading.vertical, -0.7);
  EXPECT_DOUBLE_EQ(result.points[1].reading.lateral, 2.25);
  EXPECT_DOUBLE_EQ(result.points[1].reading.acceleration, 0.5);
  EXPECT_DOUBLE_EQ(result.points[1].reading.speed, 58);
}

TEST(RideCsv, RejectsBadFilesNamingTheLine) {
  struct Case {
    std::string text;
    std::string error_start;
  };
  const Case cases[] = {
      {"", "line 1: the file is empty"},
      {"\n\n", "line 2: the file is empty"},
      {kHeader, "line 1: the file has no rows"},
      {"time,vert,lat,acc,speed\n0,1,0,0,5\n", "line 1: the header must be"},
      {"0,1,0,0,5\n", "line 1: the header must be"},
      {kHeader + "0,1,0,0\n", "line 2: a row needs exactly five values"},
      {kHeader + "0,1,0,0,5,6\n", "line 2: a row needs exactly five values"},
      {kHeader + "0,1,0,,5\n", "line 2: \"\" is not a number"},
      {kHeader + "0,1,0,x,5\n", "line 2: \"x\" is not a number"},
      {kHeader + "0,1e1,0,0,5\n", "line 2: \"1e1\" is not a number"},
      {kHeader + "0,nan,0,0,5\n", "line 2: \"nan\" is not a number"},
      {kHeader + "0,1,0,0,5\n-10,1,0,0,5\n", "line 3: time_ms must be a whole number"},
      {kHeader + "0.5,1,0,0,5\n", "line 2: time_ms must be a whole number"},
      {kHeader + "3000000000,1,0,0,5\n", "line 2: time_ms must be a whole number"},
      {kHeader + "0,1,0,0,5\n\n0,1,0,0,5\n", "line 4: time_ms must increase"},
      {kHeader + "10,1,0,0,5\n5,1,0,0,5\n", "line 3: time_ms must increase"},
      {kHeader + "0,10.0,0,0,5\n", "line 2: G values must lie in -9.9..9.9"},
      {kHeader + "0,1,-9.95,0,5\n", "line 2: G values must lie in -9.9..9.9"},
      {kHeader + "0,1,0,0,-1\n", "line 2: speed must lie in 0..999"},
      {kHeader + "0,1,0,0,1000\n", "line 2: speed must lie in 0..999"},
  };
  for (const Case& c : cases) {
    const auto result = ParseRideCsv(c.text);
    EXPECT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error.rfind(c.error_start, 0), 0u) << c.text << " gave " << result.error;
    // Good rows before the bad one are not handed out either, so a failed parse cannot pass for a
    // shorter ride.
    EXPECT_TRUE(result.points.empty()) << c.text;
  }
}

TEST(RideCsv, AcceptsTheLimitsTheHudCanShow) {
  // The last time is the largest signed 32-bit number; 3000000000 is refused above.
  const auto result = ParseRideCsv(kHeader + "0,9.9,-9.9,0,0\n2147483647,-9.9,9.9,0,999\n");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.points.back().time_ms, 2147483647);
}

TEST(RideProfile, InterpolatesBetweenRowsAndHoldsTheEnds) {
  const RideProfile profile({{1000, {1.0, 0.0, -1.0, 10}}, {3000, {3.0, -2.0, 1.0, 50}}});
  struct Case {
    std::int64_t time_ms;
    RideReading expected;
  };
  // 2500 lies three quarters of the way from 1000 to 3000, so vertical is 1 + 0.75 * 2 = 2.5 and
  // speed 10 + 0.75 * 40 = 40. Before the first row and after the last, that row's values hold.
  const Case cases[] = {
      {0, {1.0, 0.0, -1.0, 10}},    {1000, {1.0, 0.0, -1.0, 10}}, {2000, {2.0, -1.0, 0.0, 30}},
      {2500, {2.5, -1.5, 0.5, 40}}, {3000, {3.0, -2.0, 1.0, 50}}, {999999, {3.0, -2.0, 1.0, 50}},
  };
  for (const Case& c : cases) {
    const RideReading r = profile.At(c.time_ms);
    EXPECT_DOUBLE_EQ(r.vertical, c.expected.vertical) << c.time_ms;
    EXPECT_DOUBLE_EQ(r.lateral, c.expected.lateral) << c.time_ms;
    EXPECT_DOUBLE_EQ(r.acceleration, c.expected.acceleration) << c.time_ms;
    EXPECT_DOUBLE_EQ(r.speed, c.expected.speed) << c.time_ms;
  }
  EXPECT_EQ(profile.DurationMs(), 3000);
}

TEST(BuiltInRide, HasAirtimeAHelixABrakeRunAndEndsStandingInTheStation) {
  const RideProfile ride = BuiltInRide();
  EXPECT_GE(ride.DurationMs(), 50'000);
  EXPECT_LE(ride.DurationMs(), 70'000);
  EXPECT_GT(ride.At(0).speed, 0) << "leaves the station moving";
  double min_vertical = 9, max_lateral = 0, min_acceleration = 9;
  // Samples every 50 ms, so a peak counts only if it shows at one of these moments. Lateral is
  // taken without its sign: a helix to either side will do.
  for (std::int64_t t = 0; t <= ride.DurationMs(); t += 50) {
    const RideReading r = ride.At(t);
    min_vertical = std::min(min_vertical, r.vertical);
    max_lateral = std::max(max_lateral, std::abs(r.lateral));
    min_acceleration = std::min(min_acceleration, r.acceleration);
  }
  EXPECT_LT(min_vertical, 0) << "airtime";
  EXPECT_GT(max_lateral, 1.9) << "helix beyond the usual lateral limit";
  EXPECT_LT(min_acceleration, -1.0) << "brake run";
  EXPECT_EQ(ride.At(ride.DurationMs()).speed, 0);
  // Zero at the end alone could be a ride that has just stopped; zero four seconds earlier as well
  // shows the stand.
  EXPECT_EQ(ride.At(ride.DurationMs() - 4000).speed, 0) << "stands for a while at the end";
}

}  // namespace
}  // namespace kestrova::ridesim
