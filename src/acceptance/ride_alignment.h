#pragma once
// Two runs of the same ride recorded apart line up by their speed traces: the shift, within
// +-60 s, at which the later ride's speed best matches the first one's, by the normalised
// correlation (Pearson's r) of the two traces where they overlap. The search runs on a 250-ms
// grid, then on the check's 15.625-ms grid around the best coarse shift, and places the best
// shift between grid steps by a parabola through its neighbours. A shift whose overlap is less
// than half the shorter trace is not tried. The traces are taken over a ride's first 12 hours at
// most. Below r = 0.9 no shift matches well (two different rides) and the rides stay lined up at
// their starts.

#include <span>

#include "recording/sample_store.h"

namespace kestrova {

inline constexpr double kMaxRideShiftMs = 60'000;
inline constexpr double kGoodSpeedMatch = 0.9;

struct RideShift {
  bool matched = false;    // false: no shift matches well; the rides stay at their starts
  double shift_ms = 0;     // the later ride's time after its first sample that lines up with
                           // the first ride's first sample (0 when not matched)
  double correlation = 0;  // r of the best shift tried (0 when none could be tried)
  bool tried = false;      // false when no shift could be tried: a trace too short or constant
};

RideShift BestSpeedShift(std::span<const Sample> first, std::span<const Sample> later);

}  // namespace kestrova
