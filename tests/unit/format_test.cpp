/*
 * Pins down the exact text that FormatText, SplitText and PrintableExcerpt give, mostly by running
 * tables of inputs against expected strings. The format table goes both through FormatText and
 * through a ParsedFormat used twice, so the two ways must agree. Fixed decimals are also compared
 * with std::to_chars over a large, repeatable set of values. The tests share no state and can run
 * in any order.
 */
#include "text/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace kestrova {
namespace {

struct FormatCase {
  const char* format;
  // Does not own its elements: their arrays live only as long as the table initialised in place,
  // so a copy must not outlive it.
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
      {"%q%d", {1}, "%q1"},  // an unknown conversion takes no argument
      {"%5.1f%%|%", {2.25}, "  2.2%|%"},
      {"%%%d%%", {3}, "%3%"},
      {"%d - %2.1f %2.1f %2.1f %2f", {16, 1.5f, -0.05f, 0.15f, 2.675f}, "16 - 1.5 -0.1 0.2 2.67"},
      {"", {1}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
    // A format read once gives the same text, every time it is used.
    const ParsedFormat parsed(c.format);
    // Append adds to the end of the string, so anything left over from the first call would spoil
    // the second half.
    std::string twice;
    parsed.Append(twice, c.args);
    parsed.Append(twice, c.args);
    EXPECT_EQ(twice, std::string(c.expected) + c.expected) << c.format;
  }
}

// Short fixed formats take a shortcut; it must give exactly what the exact algorithm gives.
TEST(FormatText, FixedDecimalsMatchTheExactConversion) {
  // 400 characters hold any finite double here: sign, 309 digits, point and 3 decimals make 314.
  const auto exact = [](double value, int precision) {
    char buf[400];
    return std::string(
        buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision).ptr);
  };
  std::vector<double> values = {0.125,       2.675, 1.005,  0.5,       1.5,         2.5,
                                -0.5,        -0.0,  -0.004, 0.0049999, 999999.9995, 1e6,
                                123456789.5, 1e9,   4.35,   0.045,     1e-7};
  for (int tenths = -30'000; tenths <= 30'000; ++tenths) {
    values.push_back(tenths * 0.1f);  // stored readouts, as floats
    values.push_back(tenths / 1000.0);
  }
  // A fixed seed and unsigned wraparound give the same values on every run.
  std::uint32_t seed = 12345;
  for (int k = 0; k < 20'000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    // The shift stays within 0 to 23, and dividing by a power of two is exact.
    values.push_back(static_cast<double>(seed) / (1 << (seed % 24)) - 1000);
  }
  for (double value : values) {
    for (int precision = 0; precision <= 3; ++precision) {
      const std::string format = "%." + std::to_string(precision) + "f";
      ASSERT_EQ(FormatText(format, {value}), exact(value, precision)) << value;
    }
  }
}

TEST(FormatText, PutsInTheDecimalSeparatorGiven) {
  // -1.25 is an exact tie and goes to the even digit, -1,2.
  EXPECT_EQ(FormatText("%2.1f to %2f", {-1.25, 3.0}, NumberStyle{','}), "-1,2 to 3,00");
  EXPECT_EQ(FormatText("%d.%d", {1, 2}, NumberStyle{','}), "1.2");  // literal text is kept
}

TEST(FormatText, PrintsNonFiniteAndHugeValuesWithoutFailing) {
  EXPECT_EQ(FormatText("%3.1f", {std::numeric_limits<double>::infinity()}), "inf");
  EXPECT_EQ(FormatText("%5.1f", {-std::numeric_limits<double>::infinity()}), " -inf");
  EXPECT_EQ(FormatText("%3.1f", {std::nan("")}), "nan");
  EXPECT_EQ(FormatText("%.0f", {1e30f}).size(), 31u);
  // Converting NaN to an integer is undefined in C++, so %d has to handle it before any cast.
  EXPECT_EQ(FormatText("%d", {std::nan("")}), "0");
  // Sign, 309 digits, point and one decimal.
  EXPECT_EQ(FormatText("%.1f", {-std::numeric_limits<double>::max()}).size(), 312u);
}

TEST(SplitText, GivesEveryPieceBetweenTheSeparatorsEmptyOnesToo) {
  using Pieces = std::vector<std::string_view>;
  // Two separators give three pieces; no separator still gives one.
  EXPECT_EQ(SplitText("a,,b", ','), (Pieces{"a", "", "b"}));
  EXPECT_EQ(SplitText("", ','), (Pieces{""}));
  EXPECT_EQ(SplitText("ride\t1\t", '\t'), (Pieces{"ride", "1", ""}));
}

TEST(PrintableExcerpt, QuotesOutsideInputShortAndPrintable) {
  struct Case {
    std::string_view input;
    // The dots count towards this limit: 11 characters at limit 10 keep 7 and add 3. At limit 2
    // the three dots still appear whole.
    std::size_t longest;
    std::string_view excerpt;
  } cases[] = {
      {"soon", 24, "soon"},
      {std::string_view("\x00\x1b[2J\xff\n", 7), 24, "?\?[2J?\?"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghijk", 10, "abcdefg..."},
      {"abcdef", 2, "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableExcerpt(c.input, c.longest), c.excerpt);
}

}  // namespace
}  // namespace kestrova
