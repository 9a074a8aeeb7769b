// The limit curves: the published table, the limit at a duration, and a user's curve file.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "acceptance/curve_file.h"
#include "acceptance/limit_curves.h"

namespace kestrova {
namespace {

const LimitCurve& Published(Channel axis, Side side) {
  return PublishedLimitCurves()[static_cast<std::size_t>(SideIndex({axis, side}))];
}

TEST(LimitCurves, StraightLinesBetweenPointsAndFlatOutside) {
  struct Case {
    Channel axis;
    Side side;
    double duration_s, g;
  } cases[] = {
      {kVertical, Side::kPositive, 0.1, 6.0},    {kVertical, Side::kPositive, 1.5, 5.0},
      {kVertical, Side::kPositive, 3.0, 4.0},    {kVertical, Side::kPositive, 11.9, 2.5},
      {kVertical, Side::kPositive, 100, 2.0},    {kVertical, Side::kNegative, 0.35, -1.75},
      {kVertical, Side::kNegative, 5.5, -1.3},   {kVertical, Side::kNegative, 60, -1.1},
      {kLateral, Side::kPositive, 1.5, 2.5},     {kLateral, Side::kNegative, 1.5, -2.5},
      {kLateral, Side::kNegative, 3.0, -2.0},    {kAcceleration, Side::kPositive, 30, 2.5},
      {kAcceleration, Side::kNegative, 0.2, -2}, {kAcceleration, Side::kNegative, 10, -1.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LimitAt(Published(c.axis, c.side), c.duration_s), c.g, 1e-9)
        << SideName({c.axis, c.side}) << " at " << c.duration_s << " s";
  }
}

TEST(LimitCurves, EveryPublishedCurveHasItsSourceAndRisingDurations) {
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const LimitCurve& curve = PublishedLimitCurves()[static_cast<std::size_t>(s)];
    const bool positive = SideAt(s).side == Side::kPositive;
    EXPECT_FALSE(curve.source.empty()) << SideName(SideAt(s));
    // Stops the test on an empty curve, since front() of an empty vector is undefined.
    ASSERT_FALSE(curve.points.empty());
    EXPECT_DOUBLE_EQ(curve.points.front().duration_s, 0.2) << "the method starts at 0.2 s";
    for (std::size_t k = 0; k < curve.points.size(); ++k) {
      EXPECT_EQ(curve.points[k].g > 0, positive) << SideName(SideAt(s));
      if (k > 0) {
        // Strictly greater: two points at one duration would leave the line between them without a
        // slope.
        EXPECT_GT(curve.points[k].duration_s, curve.points[k - 1].duration_s);
      }
    }
  }
  EXPECT_EQ(SideName(SideAt(0)), "+Gz");
  EXPECT_EQ(SideName(SideAt(5)), "-Gx");
}

TEST(CurveFile, ReplacesTheCurvesItNamesAndKeepsTheOthers) {
  // The byte-order mark stands in a literal of its own: a hex escape takes in all the hex digits
  // that follow, so \xBF written directly before "axis" would swallow the a. The rows mix both
  // kinds of line end, a note, a blank line and spaces round the commas.
  const std::string text =
      "\xEF\xBB\xBF"
      "axis,side,duration_s,g\r\n"
      "# prone restraint\r\n"
      "Gx,-,0.2,-3.5\r\n"
      "\r\n"
      "gx, - , 2.0 , -3.5\r\n"
      "acceleration,-,4,-2.5\r\n"
      "vertical,+,0,5\n";
  const CurveFileResult result = ParseLimitCurveFile(text, "prone.csv");
  ASSERT_TRUE(result.ok) << result.message;
  const LimitCurve& minus_gx = result.curves[SideIndex({kAcceleration, Side::kNegative})];
  // Gx, gx and acceleration name the same axis, so their three rows gather in one curve.
  EXPECT_EQ(minus_gx.points.size(), 3u);
  // 3.0 s lies halfway between the points at 2.0 s (-3.5 G) and 4 s (-2.5 G).
  EXPECT_DOUBLE_EQ(LimitAt(minus_gx, 3.0), -3.0);
  EXPECT_EQ(minus_gx.source, "prone.csv");
  // A single point, here 5 G at 0 s, makes a curve that is flat at any later duration.
  EXPECT_DOUBLE_EQ(LimitAt(result.curves[SideIndex({kVertical, Side::kPositive})], 10), 5.0);
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const bool given = s == SideIndex({kAcceleration, Side::kNegative}) ||
                       s == SideIndex({kVertical, Side::kPositive});
    EXPECT_EQ(result.from_file[static_cast<std::size_t>(s)], given);
    if (!given) {
      EXPECT_EQ(result.curves[s].source, PublishedLimitCurves()[s].source);
      EXPECT_EQ(result.curves[s].points.size(), PublishedLimitCurves()[s].points.size());
    }
  }
}

TEST(CurveFile, ABadFileIsRefusedWithItsLine) {
  // Durations must rise within one curve, not over the whole file: in the fifth case -Gz at 0.5 s
  // may follow +Gz at 1.0 s, but a second +Gz row at 1.0 s is refused, because an equal duration
  // is no rise.
  struct Case {
    std::string_view text;
    int line;
    std::string_view says;
  } cases[] = {
      {"axis,side,duration_s,g\nGz,+,0.2\n", 2, "line 2: missing column g"},
      {"Gz,+,0.2,6\nGz,,1,6\n", 2, "line 2: missing column side"},
      {"Gz,+,0.2,6\n\n# note\nGz,+,-1,6\n", 4, "line 4: negative duration -1 s"},
      {"Gz,+,1.0,6\nGz,+,0.5,5\n", 2, "line 2: durations out of order: 0.5 s after 1.0 s for +Gz"},
      {"Gz,+,1.0,6\nGz,-,0.5,-2\nGz,+,1.0,5\n", 3, "durations out of order: 1.0 s after 1.0 s"},
      {"Gq,+,1,6\n", 1, "line 1: unknown axis 'Gq'"},
      {"Gz,up,1,6\n", 1, "line 1: side 'up' is neither + nor -"},
      {"Gz,+,soon,6\n", 1, "duration_s 'soon' is not a number"},
      {"Gz,+,1,nan\n", 1, "g 'nan' is not a number"},
      {"Gz,-,1,1.5\n", 1, "g 1.5 for -Gz"},
      {"Gz,+,1,6,7\n", 1, "more than 4 columns"},
      {"axis,side,duration_s,g\n# nothing\n", 0, "no curve points"},
      {"", 0, "no curve points"},
      {"Gz,+,0,1e308\n", 1, "line 1: g 1e308 lies outside -20 .. 20 G"},
      {"Gz,-,0,-20.5\n", 1, "g -20.5 lies outside"},
      {"Gz,+,0.2,6\nGz,+,3600.5,6\n", 2, "duration 3600.5 s is longer than an hour"},
      {"Gz,+,1,\x01\xff\x02\n", 1, "g '?\?\?' is not a number"},
  };
  for (const Case& c : cases) {
    const CurveFileResult result = ParseLimitCurveFile(c.text, "f.csv");
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
  }
}

TEST(CurveFile, TheWidestRangesARideCanHaveAreTakenAndNoMorePointsThanACurveNeeds) {
  // The bounds themselves are allowed: 20 and -20 G, 0 and 3600 s.
  const CurveFileResult widest = ParseLimitCurveFile("Gz,+,0,20\nGz,+,3600,0.1\nGz,-,0,-20\n", "w");
  EXPECT_TRUE(widest.ok) << widest.message;
  std::string many;
  // Runs one row past the limit. There is no heading, so row k is on line k + 1 and the first
  // surplus row on line kCurveMostPoints + 1.
  for (int k = 0; k <= kCurveMostPoints; ++k) many += "Gy,+," + std::to_string(k) + ",3\n";
  const CurveFileResult refused = ParseLimitCurveFile(many, "many");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.line, kCurveMostPoints + 1) << refused.message;
}

}  // namespace
}  // namespace kestrova
