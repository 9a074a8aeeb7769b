#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/listing.h"

namespace kestrova {
namespace {

std::vector<std::string> AllLines(const ListLines& list, NumberStyle style = {}) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < list.size(); ++i) lines.push_back(list.Line(i, style));
  return lines;
}

TEST(ShowListing, RangeLinesThenOneLinePerSample) {
  SampleStore store;
  store.slots[0] = {1234, 1.0f, -0.5f, 0.2f, 45.5f};
  store.slots[1] = {1250, -1.2f, 0.3f, -0.1f, 46.0f};
  store.slots[2] = {1266, 4.5f, 0.0f, 0.0f, 44.25f};
  store.slots[3] = {1282, 9.9f, 9.9f, 9.9f, 99};  // the pending slot is not listed
  store.count = 3;
  ListLines list;
  list.AppendText("Shunt1=171");  // an earlier calibration report goes
  ShowListing(store, list);
  const std::vector<std::string> expected = {
      "Vertical Gs =-1.2 to 4.5", "Lateral Gs =-0.5 to 0.3",   "Acceleration Gs =-0.1 to 0.2",
      "Speed Gs =44.2 to 46.0",   "1234 - 1.0 -0.5 0.2 45.50", "1250 - -1.2 0.3 -0.1 46.00",
      "1266 - 4.5 0.0 0.0 44.25",
  };
  EXPECT_EQ(AllLines(list), expected);
  ShowListing(store, list);  // a second "Show" gives the same list
  EXPECT_EQ(AllLines(list), expected);
  EXPECT_EQ(list.Line(4, NumberStyle{','}), "1234 - 1,0 -0,5 0,2 45,50");

  // The listing is a copy: later changes to the store do not show until the next "Show".
  store.slots[0].time = 1;
  EXPECT_EQ(list.Line(4), "1234 - 1.0 -0.5 0.2 45.50");
}

TEST(ShowListing, EmptyStoreShowsSlotZeroAsBothEnds) {
  SampleStore store;
  store.slots[0] = {0, 0.5f, -0.5f, 1.5f, 12};
  ListLines list;
  ShowListing(store, list);
  EXPECT_EQ(AllLines(list),
            (std::vector<std::string>{"Vertical Gs =0.5 to 0.5", "Lateral Gs =-0.5 to -0.5",
                                      "Acceleration Gs =1.5 to 1.5", "Speed Gs =12.0 to 12.0"}));
}

TEST(ComputeRanges, StartsFromSlotZeroAndSkipsNaN) {
  SampleStore store;
  store.slots[0] = {0, 2, 2, 2, 2};
  store.slots[1] = {10, 3, std::numeric_limits<float>::quiet_NaN(), 1, 2};
  store.count = 2;
  const ListLines::Ranges r = ComputeRanges(store);
  EXPECT_EQ(r.low[kVertical], 2);
  EXPECT_EQ(r.high[kVertical], 3);
  EXPECT_EQ(r.low[kLateral], 2);  // NaN compares false both ways
  EXPECT_EQ(r.high[kLateral], 2);
  EXPECT_EQ(r.low[kAcceleration], 1);
}

}  // namespace
}  // namespace kestrova
