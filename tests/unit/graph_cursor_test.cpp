/*
 * Checks how a mouse position on the graph is turned back into time and value, and which sample a
 * click leads to. The readout and the click tests both start from a GraphView, whose start time
 * and scale map a column to milliseconds. Navigation then looks that time up in the SampleStore.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "graph/cursor.h"

namespace kestrova {
namespace {

GraphView DefaultScaleView() {
  GraphView view;
  view.time_scale = TimeScaleFor(150);  // about 0.0022837 pixels per millisecond
  return view;
}

TEST(CursorReadout, TimeAndValueUnderTheMouse) {
  struct Case {
    int x, y;
    const char* expected;
  };
  // Column 320 is 320 / 0.0022837 = about 140,125 ms, shown as 2:20; row 290 is 30 pixels above
  // the zero line, which is 1.0.
  const Case cases[] = {
      {320, 290, " 0: 2:20   ,1.0 "},
      {0, 320, " 0: 0: 0   ,0.0 "},   // on the zero line
      {0, 335, " 0: 0: 0   ,-0.5 "},  // 15 pixels below it
      {639, 0, " 0: 4:39   ,10.7 "},
  };
  const GraphView view = DefaultScaleView();
  for (const Case& c : cases) {
    EXPECT_EQ(CursorReadout(view, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
  GraphView later = view;
  later.view_start_time = 3'725'400;
  EXPECT_EQ(CursorReadout(later, 0, 305, NumberStyle{','}), " 1: 2: 5   ,0,5 ");
}

TEST(CursorReadout, ExtremeViewStatesStayDefined) {
  GraphView view;
  view.view_start_time = std::numeric_limits<std::int32_t>::min();
  view.time_scale = 0;  // a quotient of infinity
  // With a negative row, the distance from the origin no longer fits in 32 bits.
  view.y_origin = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(CursorReadout(view, 5, -5).empty());
  EXPECT_EQ(ClickedTime(view, 5), std::numeric_limits<std::int64_t>::max());
  view.time_scale = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ClickedTime(view, 5), 0);
}

TEST(NavigationTarget, RightClickFindsTheLastSampleBeforeTheClickedTime) {
  SampleStore store;
  const std::int32_t times[] = {0, 10, 10, 20};
  for (int i = 0; i < 4; ++i) store.slots[i].time = times[i];
  store.slots[4].time = 5;  // the pending slot is not scanned
  store.count = 4;
  GraphView view;  // one pixel per millisecond from time 0
  struct Case {
    int x;
    std::int32_t expected;
  };
  // The comparison is strict: time 10 skips both samples at 10 and gives slot 0, while 15 gives
  // the later duplicate, slot 2. With nothing earlier, the result is 0.
  const Case cases[] = {{10, 0}, {15, 2}, {0, 0}, {21, 3}, {5000, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(NavigationTarget(store, view, MouseButton::kRight, c.x), c.expected) << c.x;
  }
  EXPECT_EQ(NavigationTarget(store, view, MouseButton::kLeft, 15), std::nullopt);
  EXPECT_EQ(NavigationTarget(store, view, MouseButton::kMiddle, 15), std::nullopt);

  // A click at column 0 steps the view back by one sample when times increase strictly.
  for (int i = 0; i < 4; ++i) store.slots[i].time = 100 * i;
  view.view_start_time = 200;
  EXPECT_EQ(NavigationTarget(store, view, MouseButton::kRight, 0), 1);
  view.view_start_time = 0;
  EXPECT_EQ(NavigationTarget(store, view, MouseButton::kRight, 0), 0);

  // The slots still hold times below 300, so only the count makes this 0.
  store.count = 0;
  EXPECT_EQ(NavigationTarget(store, view, MouseButton::kRight, 300), 0);
}

}  // namespace
}  // namespace kestrova
