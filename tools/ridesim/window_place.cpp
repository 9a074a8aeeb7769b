/*
 * Places the window by clamping its x: width 1600 gives 960, 1920 gives 976.
 */
#include "window_place.h"

#include <algorithm>

#include "pixels/capture_strip.h"

namespace kestrova::ridesim {

WindowOrigin DemoWindowOrigin(int screen_width) {
  return {std::clamp(screen_width - kStripWidth, 0, kKestrovaWindowRight), 0};
}

}  // namespace kestrova::ridesim
