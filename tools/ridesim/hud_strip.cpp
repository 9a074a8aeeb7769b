#include "hud_strip.h"

#include "ride_args.h"

namespace kestrova::ridesim {

HudLayout ShiftedLayout(int shift) {
  return HudLayout{kSpeedFieldX + shift, kVerticalFieldX + shift, kLateralFieldX + shift,
                   kAccelerationFieldX + shift};
}

namespace {

std::uint32_t GColour(int tenths) {
  return ShownRed(tenths) ? kHudRed : kHudGreen;
}

void PaintG(const PixelSurface& strip, int x, int tenths, RepaintedFields& out) {
  PaintGField(strip, x, static_cast<float>(tenths) / 10.0f, GColour(tenths), kHudBackground);
  out.rects[out.count++] = GFieldRect(x);
}

}  // namespace

RepaintedFields PaintHudChanges(const PixelSurface& strip, const HudLayout& layout,
                                const std::optional<HudValues>& shown, const HudValues& now) {
  RepaintedFields out;
  // Colour follows the value, so a changed value is the only reason to repaint.
  if (!shown || shown->speed != now.speed) {
    PaintSpeedField(strip, layout.speed_x, now.speed, kHudSpeed, kHudBackground);
    out.rects[out.count++] = SpeedFieldRect(layout.speed_x);
  }
  if (!shown || shown->vertical != now.vertical) {
    PaintG(strip, layout.vertical_x, now.vertical, out);
  }
  if (!shown || shown->lateral != now.lateral) {
    PaintG(strip, layout.lateral_x, now.lateral, out);
  }
  if (!shown || shown->acceleration != now.acceleration) {
    PaintG(strip, layout.acceleration_x, now.acceleration, out);
  }
  return out;
}

}  // namespace kestrova::ridesim
