#pragma once
// The statistics strip of the simulator's HUD: where its fields lie and how a change of the
// shown values is painted. Only fields whose text or colour changed are repainted, so whatever
// another program paints elsewhere on the strip stays until the window is repainted as a whole.

#include <array>
#include <optional>

#include "hud_values.h"
#include "recognition/readouts.h"
#include "recognition/strip_painter.h"

namespace kestrova::ridesim {

// Where each channel's field lies on the strip, as the decoder's positions give it.
using HudLayout = FieldPositions;

// The fields at their usual columns moved `shift` columns to the right.
HudLayout ShiftedLayout(int shift);

struct RepaintedFields {
  std::array<PixelRect, 4> rects{};
  int count = 0;
};

// Paints into `strip` (the top rows of the window's image) every field whose shown value or
// colour differs between `shown` and `now`; with no `shown`, all four. Returns the rectangles
// painted, for the caller to bring to the screen.
RepaintedFields PaintHudChanges(const PixelSurface& strip, const HudLayout& layout,
                                const std::optional<HudValues>& shown, const HudValues& now);

// Label colours that no channel of the decoder sees as lit (red byte below 81, green below 96).
inline constexpr std::uint32_t kLabelBlue = 0x00FF5A46;
inline constexpr std::uint32_t kLabelViolet = 0x00C83C4B;

}  // namespace kestrova::ridesim
