#include <gtest/gtest.h>

#include "ride_args.h"

namespace kestrova::ridesim {
namespace {

TEST(RideArgs, ReadsEveryOption) {
  const auto result =
      ParseRideArgs({"--log", "/tmp/keys.log", "--frames", "/tmp/frames.log", "--profile",
                     "C:\\rides\\a.csv", "--x", "-12", "--speed-scale", "2.5", "--start-standing"});
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.args.log_path, "Z:\\tmp\\keys.log");
  EXPECT_EQ(result.args.frames_path, "Z:\\tmp\\frames.log");
  EXPECT_EQ(result.args.profile_path, "C:\\rides\\a.csv");
  EXPECT_EQ(result.args.shift_x, -12);
  EXPECT_DOUBLE_EQ(result.args.speed_scale, 2.5);
  EXPECT_TRUE(result.args.start_standing);

  const auto defaults = ParseRideArgs({});
  ASSERT_TRUE(defaults.ok());
  EXPECT_EQ(defaults.args.shift_x, 0);
  EXPECT_DOUBLE_EQ(defaults.args.speed_scale, 1.0);
  EXPECT_TRUE(defaults.args.log_path.empty());
  EXPECT_TRUE(defaults.args.frames_path.empty());
  EXPECT_FALSE(defaults.args.start_standing) << "by default the ride waits for a click";
  EXPECT_FALSE(defaults.args.start_moving);
  const auto moving = ParseRideArgs({"--start-moving"});
  ASSERT_TRUE(moving.ok()) << moving.error;
  EXPECT_TRUE(moving.args.start_moving);
}

TEST(RideArgs, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string error_start;
  };
  const Case cases[] = {
      {{"--fast"}, "unknown option"},
      {{"ride.csv"}, "unknown option"},
      {{"--log"}, "--log needs a value"},
      {{"--frames", ""}, "--frames needs a value"},
      {{"--profile", ""}, "--profile needs a value"},
      {{"--x", "abc"}, "--x needs a whole number"},
      {{"--x", "12px"}, "--x needs a whole number"},
      {{"--x", "102"}, "--x needs a whole number"},
      {{"--x", "-172"}, "--x needs a whole number"},
      {{"--speed-scale", "0"}, "--speed-scale needs"},
      {{"--speed-scale", "-1"}, "--speed-scale needs"},
      {{"--speed-scale", "5000"}, "--speed-scale needs"},
      {{"--start-standing", "--start-moving"}, "--start-standing and --start-moving exclude"},
      {{"--start-moving", "--start-standing"}, "--start-standing and --start-moving exclude"},
  };
  for (const Case& c : cases) {
    const auto result = ParseRideArgs(c.args);
    EXPECT_EQ(result.error.rfind(c.error_start, 0), 0u) << c.args[0] << " gave " << result.error;
  }
  EXPECT_TRUE(ParseRideArgs({"--x", "101"}).ok());
  EXPECT_TRUE(ParseRideArgs({"--x", "-171"}).ok());
}

TEST(RideArgs, FpsTakesARateFromTenToOneHundredAndTwenty) {
  struct Case {
    std::string value;
    double fps;  // 0: refused
  };
  const Case cases[] = {
      {"10", 10},  {"120", 120},  {"60", 60}, {"62.5", 62.5}, {"29.97", 29.97},
      {"9.99", 0}, {"120.01", 0}, {"0", 0},   {"-60", 0},     {"60fps", 0},
      {"6e1", 0},  {"inf", 0},    {"nan", 0}, {" 60", 0},     {"", 0},
  };
  for (const Case& c : cases) {
    const auto result = ParseRideArgs({"--fps", c.value});
    if (c.fps == 0) {
      EXPECT_EQ(result.error.rfind(c.value.empty() ? "--fps needs a value"
                                                   : "--fps needs a number of frames a second "
                                                     "from 10 to 120",
                                   0),
                0u)
          << "\"" << c.value << "\" gave " << result.error;
    } else {
      ASSERT_TRUE(result.ok()) << c.value << ": " << result.error;
      EXPECT_DOUBLE_EQ(result.args.fps, c.fps) << c.value;
    }
  }
  EXPECT_EQ(ParseRideArgs({}).args.fps, 0) << "without --fps the window timer paces the frames";
  EXPECT_EQ(ParseRideArgs({"--fps"}).error, "--fps needs a value");
}

// A leading slash decides: such a path gets the drive and backslashes. Anything else stays as
// given, even the forward slashes of Z:/tmp/a.csv.
TEST(RideArgs, WinePathsBecomeDriveZ) {
  struct Case {
    std::string given, expected;
  };
  const Case cases[] = {
      {"/tmp/e2e/keys.log", "Z:\\tmp\\e2e\\keys.log"},
      {"/", "Z:\\"},
      {"C:\\users\\ride.csv", "C:\\users\\ride.csv"},
      {"ride.csv", "ride.csv"},
      {"Z:/tmp/a.csv", "Z:/tmp/a.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWindowsPath(c.given), c.expected);
}

}  // namespace
}  // namespace kestrova::ridesim
