#pragma once
// What the HUD shows for a reading: G values in whole tenths, the speed in whole units, and
// which G values are shown in red.

#include "ride_profile.h"

namespace kestrova::ridesim {

// A G value is shown red beyond 2.5 G either way, green otherwise.
inline constexpr int kRedBeyondTenths = 25;

// G values in whole tenths, the speed in whole units.
using HudValues = RideValues<int>;

// Rounds to what the HUD can show: tenths clamped to -99..99, speed to 0..999. A value that
// rounds to zero has no sign.
HudValues ToHud(const RideReading& reading);

inline bool ShownRed(int tenths) {
  return tenths > kRedBeyondTenths || tenths < -kRedBeyondTenths;
}

}  // namespace kestrova::ridesim
