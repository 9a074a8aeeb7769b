// Times in the ride report: milliseconds shown as exact seconds, whatever their sign or size.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "report/ride_report_text.h"

namespace kestrova {
namespace {

TEST(SecondsText, ShowsMillisecondsExactly) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {0, "0.000"},
      {7, "0.007"},
      {1250, "1.250"},
      {-40, "-0.040"},
      {-1001, "-1.001"},
      {4'294'967'295LL, "4294967.295"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483.648"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecondsText(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace kestrova
