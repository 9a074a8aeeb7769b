/*
 * Turns a reading into the whole numbers the HUD prints, by scaling, clamping and rounding each
 * value.
 */
#include "hud_values.h"

#include <algorithm>
#include <cmath>

namespace kestrova::ridesim {

static int RoundClamped(double value, double scale, int low, int high) {
  // NaN would pass through the clamp, so it and infinities become 0.
  if (!std::isfinite(value)) return 0;
  // Clamped before rounding: 12.34 G scales to 123.4 and shows as 99.
  const double scaled =
      std::clamp(value * scale, static_cast<double>(low), static_cast<double>(high));
  return static_cast<int>(std::lround(scaled));
}

HudValues ToHud(const RideReading& reading) {
  return HudValues{
      RoundClamped(reading.vertical, 10, -99, 99), RoundClamped(reading.lateral, 10, -99, 99),
      RoundClamped(reading.acceleration, 10, -99, 99), RoundClamped(reading.speed, 1, 0, 999)};
}

}  // namespace kestrova::ridesim
