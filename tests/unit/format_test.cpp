#include "text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

struct FormatCase {
  const char* format;
  std::initializer_list<FormatArg> args;
  const char* expected;
};

TEST(FormatText, FollowsTheProgramsConventions) {
  const FormatCase cases[] = {
      {"%2d", {5}, " 5"},
      {"%2d", {-5}, "-5"},
      {"%2d", {123}, "123"},
      {"%d", {-2147483647 - 1}, "-2147483648"},
      {"%3.1f", {1.0}, "1.0"},
      {"%3.1f", {-0.04}, "-0.0"},
      {"%2f", {45.5f}, "45.50"},  // no precision: two decimals
      {"%2.1f", {1.1f}, "1.1"},
      {"%3.0f", {9999.0f}, "9999"},
      {"%3.0f", {45.0f}, " 45"},
      {"%4.2f", {280.25}, "280.25"},
      {"%4.1f", {0.0f}, " 0.0"},
      {"%4.2f", {0.125}, "0.12"},  // exact binary value, rounded half to even like C
      {"%4.2f", {0.375}, "0.38"},
      {"%3.0f  >%s<", {45.0f, " 45"}, " 45  > 45<"},
      {"Shunt1=%d", {171}, "Shunt1=171"},
      {"%-4d|", {7}, "7   |"},
      {"100%%", {}, "100%"},
      {"%d and %d", {1}, "1 and %d"},  // a missing argument shows, nothing is read past the end
      {"%q", {1}, "%q"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
  }
}

TEST(FormatText, PutsInTheDecimalSeparatorGiven) {
  EXPECT_EQ(FormatText("%2.1f to %2f", {-1.25, 3.0}, NumberStyle{','}), "-1,2 to 3,00");
  EXPECT_EQ(FormatText("%d.%d", {1, 2}, NumberStyle{','}), "1.2");  // literal text is kept
}

TEST(FormatText, PrintsNonFiniteAndHugeValuesWithoutFailing) {
  EXPECT_EQ(FormatText("%3.1f", {std::numeric_limits<double>::infinity()}), "inf");
  EXPECT_EQ(FormatText("%5.1f", {-std::numeric_limits<double>::infinity()}), " -inf");
  EXPECT_EQ(FormatText("%3.1f", {std::nan("")}), "nan");
  EXPECT_EQ(FormatText("%.0f", {1e30f}).size(), 31u);
  EXPECT_EQ(FormatText("%d", {std::nan("")}), "0");
  EXPECT_EQ(FormatText("%.1f", {-std::numeric_limits<double>::max()}).size(), 312u);
}

}  // namespace
}  // namespace kestrova
