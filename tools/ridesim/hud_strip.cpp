/*
 * Repaints only those HUD fields whose values changed since the last paint and reports their
 * rectangles. A layout gives each field's column, and the first `count` rectangles of the result
 * are valid.
 */
#include "hud_strip.h"

#include "ride_args.h"

namespace kestrova::ridesim {

// The shift is not checked here; ParseRideArgs limits it to kMinShift..kMaxShift.
HudLayout ShiftedLayout(int shift) {
  HudLayout layout;
  layout[kSpeed] = kSpeedFieldX + shift;
  layout[kVertical] = kVerticalFieldX + shift;
  layout[kLateral] = kLateralFieldX + shift;
  layout[kAcceleration] = kAccelerationFieldX + shift;
  return layout;
}

namespace {

// The bound itself is still green: 25 tenths green, 26 red.
std::uint32_t GColour(int tenths) {
  return ShownRed(tenths) ? kHudRed : kHudGreen;
}

// Tenths become the value to paint: -7 gives -0.7.
void PaintG(const PixelSurface& strip, int x, int tenths, RepaintedFields& out) {
  PaintGField(strip, x, static_cast<float>(tenths) / 10.0f, GColour(tenths), kHudBackground);
  out.rects[out.count++] = GFieldRect(x);
}

}  // namespace

// Each field adds at most one rectangle, so four places suffice.
RepaintedFields PaintHudChanges(const PixelSurface& strip, const HudLayout& layout,
                                const std::optional<HudValues>& shown, const HudValues& now) {
  RepaintedFields out;
  // Colour follows the value, so a changed value is the only reason to repaint.
  if (!shown || shown->speed != now.speed) {
    PaintSpeedField(strip, layout[kSpeed], now.speed, kHudSpeed, kHudBackground);
    out.rects[out.count++] = SpeedFieldRect(layout[kSpeed]);
  }
  if (!shown || shown->vertical != now.vertical) {
    PaintG(strip, layout[kVertical], now.vertical, out);
  }
  if (!shown || shown->lateral != now.lateral) {
    PaintG(strip, layout[kLateral], now.lateral, out);
  }
  if (!shown || shown->acceleration != now.acceleration) {
    PaintG(strip, layout[kAcceleration], now.acceleration, out);
  }
  return out;
}

}  // namespace kestrova::ridesim
