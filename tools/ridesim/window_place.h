#pragma once
// Where the simulator's window opens, so that it and Kestrova's window leave each other's parts
// in sight from the start.

namespace kestrova::ridesim {

// Kestrova's window opens at 119,33, 850 pixels wide inside its frame: nothing of it lies at or
// right of this column.
inline constexpr int kKestrovaWindowRight = 976;

struct WindowOrigin {
  int x = 0;
  int y = 0;
};

// The top-left corner of the 640-wide window on a screen that wide: right of Kestrova's window
// where the screen has room for both (1,616 pixels and more), otherwise against the screen's right
// edge, where it leaves Kestrova's buttons in sight on screens of 1,600 and where Kestrova, which
// opens 33 rows down, never covers the statistics strip. A screen narrower than the window gets
// it at the left edge.
WindowOrigin DemoWindowOrigin(int screen_width);

}  // namespace kestrova::ridesim
