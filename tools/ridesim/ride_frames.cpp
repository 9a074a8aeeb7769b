/*
 * Moves the ride to the output clock's present, then repaints and shows only the HUD fields whose
 * values differ from those last painted. StartClock has to run before the first ShowFrame, or the
 * whole clock reading counts as ride time. Pacing is the caller's, with NextFrameDue naming the
 * next slot.
 */
#include "ride_frames.h"

#include <algorithm>
#include <cmath>

#include "text/format.h"

namespace kestrova::ridesim {

RideFrames::RideFrames(RidePlayer& player, const HudLayout& layout, const PixelSurface& strip)
    : player_(player), layout_(layout), strip_(strip) {}

void RideFrames::StartClock(double start_ms) {
  start_ms_ = start_ms;
  played_ms_ = 0;
}

void RideFrames::PaintAll() {
  shown_ = ToHud(player_.Current());
  PaintHudChanges(strip_, layout_, std::nullopt, *shown_);
}

bool RideFrames::ShowFrame(FrameOutput& out) {
  const double painted_ms = out.NowMs();
  // The ride moves by whole milliseconds of the clock: the fractions add up to the next one.
  const auto clock_ms = static_cast<std::int64_t>(std::floor(painted_ms - start_ms_));
  // played_ms_ moves on even while a paused player ignores the time, so a pause is not caught up
  // afterwards.
  if (clock_ms > played_ms_) {
    player_.Advance(clock_ms - played_ms_);
    played_ms_ = clock_ms;
  }
  const HudValues values = ToHud(player_.Current());
  const RepaintedFields fields = PaintHudChanges(strip_, layout_, shown_, values);
  shown_ = values;
  if (fields.count == 0) return false;
  for (int i = 0; i < fields.count; ++i) out.Show(fields.rects[static_cast<std::size_t>(i)]);
  out.Present();
  // Read once Present has returned, so the logged finish includes its wait.
  const double finished_ms = out.NowMs();
  out.LogFrame(
      FrameLogLine(player_.RideTimeMs(), values, painted_ms - start_ms_, finished_ms - start_ms_));
  return true;
}

std::string FrameLogLine(std::int64_t ride_ms, const HudValues& shown, double painted_ms,
                         double finished_ms) {
  return FormatText("%d %d %.3f %.3f %d %d %d\n",
                    {static_cast<long long>(ride_ms), shown.speed, painted_ms, finished_ms,
                     shown.vertical, shown.lateral, shown.acceleration});
}

double NextFrameDue(double start_ms, double period_ms, double painted_ms) {
  // With start 0 and period 10, painting at 25 gives slot 3, due at 30; painting before the start
  // gives slot 1.
  const double frames = std::floor((painted_ms - start_ms) / period_ms) + 1;
  double due = start_ms + std::max(frames, 1.0) * period_ms;
  // Rounding may leave the slot the frame was painted in: the next one is a whole period on.
  if (due <= painted_ms) due += period_ms;
  return due;
}

}  // namespace kestrova::ridesim
