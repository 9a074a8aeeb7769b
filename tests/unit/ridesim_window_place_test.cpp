#include <gtest/gtest.h>

#include "window_place.h"

namespace kestrova::ridesim {
namespace {

// Kestrova's window spans x 119 to 975 from row 33 down; the simulator is 640 x 480.
TEST(DemoWindowPlace, BesideKestrovaWhereTheScreenIsWideEnoughElseAgainstItsRightEdge) {
  struct Case {
    int screen_width;
    int x;
    const char* what;
  };
  const Case cases[] = {
      {3840, 976, "a wide screen: just right of Kestrova's window, not at the far edge"},
      {1920, 976, "1920: right of Kestrova's window"},
      {1616, 976, "the narrowest screen where both fit side by side"},
      {1615, 975, "a column short: against the right edge"},
      {1600, 960, "1600: right of Kestrova's Report button (x 834 to 891)"},
      {1024, 384, "1024: against the right edge"},
      {640, 0, "as wide as the window"},
      {600, 0, "narrower than the window: at the left edge"},
      {0, 0, "no screen size known"},
  };
  for (const Case& c : cases) {
    const WindowOrigin origin = DemoWindowOrigin(c.screen_width);
    EXPECT_EQ(origin.x, c.x) << c.what;
    EXPECT_EQ(origin.y, 0) << c.what << ": the strip stays in the top rows, above Kestrova's";
  }
}

}  // namespace
}  // namespace kestrova::ridesim
