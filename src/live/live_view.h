#pragma once
// What the live panel shows, apart from how it is drawn: the loop's state, the last sample
// against the limits the loop pauses at, the figures since Start (the ride report's own), and
// where the panel may open without covering the simulator's strip or Kestrova's buttons.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "report/ride_report.h"

namespace kestrova {

enum class LiveLoopState { kRecording, kHolding, kStopped };
// The loop's state as the panel reads it: from its run flags alone, the one place to read more.
LiveLoopState ReadLoopState(const RunFlags& flags);
std::string_view LoopStateText(LiveLoopState state);

// Whether `value` of `channel` lies beyond the limits (tenths, as the up-downs hold them) that
// pause a recording with "Auto Brakes": strictly above the maximum or below the minimum, as the
// floats the loop compares. A channel without limits is never beyond.
bool BeyondLimit(Channel channel, float value, const PerChannel<ChannelLimits>& limits);

// The ride report of the store with the window's limits, as Report computes it.
RideReport LiveRideReport(const SampleStore& store, const PerChannel<ChannelLimits>& limits);
// The panel's line of figures since Start: top speed, highest and lowest vertical, largest
// lateral, airtime and the riding time (holds and gaps left out), in the report's own numbers.
std::string SinceStartText(const RideReport& report, bool mph);

// A rectangle of the screen: left and top inside, right and bottom outside.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Overlaps(const ScreenRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const ScreenRect& outer) const {
    return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
  }
  bool operator==(const ScreenRect&) const = default;
};

// The strip the recording reads: the top-left 640 x 10 pixels of the window in front.
ScreenRect StripOf(const ScreenRect& window_in_front);

// Where the panel opens the first time, `width` x `height`: on a screen of its own when there is
// one (not the first of `work_areas`, where the game runs), else beside Kestrova's window, else
// in a corner of the screen; always clear of every rectangle of `keep_clear` (the strip,
// Kestrova's buttons) where any place is. The first work area is the one Kestrova is on.
ScreenRect FirstPanelPlace(std::span<const ScreenRect> work_areas, const ScreenRect& main_window,
                           std::span<const ScreenRect> keep_clear, int width, int height);

// Whether a kept place can be restored: its top band (where it is dragged) lies on a screen that
// exists now, so that a panel left on a screen since removed never opens out of reach.
bool PlaceOnScreens(const ScreenRect& place, std::span<const ScreenRect> screens);

}  // namespace kestrova
