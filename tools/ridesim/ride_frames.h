#pragma once
// The frames of the ride: what one frame paints on the strip and brings to the screen, the line
// the frame log gives it, and when the next frame is due at a frame rate of the simulator's own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hud_strip.h"
#include "ride_player.h"

namespace kestrova::ridesim {

// Where the frames go: the clock that times them, the screen and the frame log.
class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // Milliseconds of a steady clock (the performance counter), with their fraction.
  virtual double NowMs() = 0;
  // Brings a rectangle of the painted strip to the screen.
  virtual void Show(const PixelRect& rect) = 0;
  // Hands what has been shown to the display, and returns once it has gone.
  virtual void Present() = 0;
  // Writes one line of the frame log (with its newline) where a killed program keeps it.
  virtual void LogFrame(std::string_view line) = 0;
};

class RideFrames {
 public:
  // `strip` is the top rows of the window's image.
  RideFrames(RidePlayer& player, const HudLayout& layout, const PixelSurface& strip);

  // The ride's clock starts at `start_ms` of the output's clock; frames play from there.
  void StartClock(double start_ms);

  // Paints every field as the ride stands: the window's first picture, before any frame.
  void PaintAll();

  // One frame: the ride moves on to the clock's present, the fields whose shown value changed are
  // repainted and brought to the screen, and the frame gets its log line. Returns whether the
  // strip changed; a frame that changes nothing shows and logs nothing.
  bool ShowFrame(FrameOutput& out);

 private:
  RidePlayer& player_;
  HudLayout layout_;
  PixelSurface strip_;
  double start_ms_ = 0;
  std::int64_t played_ms_ = 0;  // whole milliseconds of the clock that the ride has been given
  std::optional<HudValues> shown_;
};

// A frame-log line: "RIDE_MS SPEED PAINTED FINISHED VERTICAL LATERAL ACCELERATION": the ride
// time and the speed the frame shows, when its painting began and when it had reached the display
// (milliseconds since the ride started, to the microsecond), and its G values in tenths. The frame
// is on the screen at least from its FINISHED to the next frame's PAINTED.
std::string FrameLogLine(std::int64_t ride_ms, const HudValues& shown, double painted_ms,
                         double finished_ms);

// At a rate of its own, frame k is due at `start_ms` + k * `period_ms`. The frame after one whose
// painting began at `painted_ms` is due at the first of those times after it: a late frame is
// followed by the next one on time, and the pace keeps its phase.
double NextFrameDue(double start_ms, double period_ms, double painted_ms);

}  // namespace kestrova::ridesim
