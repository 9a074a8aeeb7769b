#pragma once
// Telling a game the rider has paused from a ride. A paused game keeps showing its last frame: the
// strip reads the same values pass after pass while nothing moves, and storing them would make the
// pause look like riding at those values. The watch is told what the sparse looks at the picture
// saw (outside the strip and outside what Kestrova paints) and every valid reading; it says when
// to stop storing and which samples, stored while the picture had already stopped, to take back.
//
// Times are milliseconds since the recording started, as sample times are (wrapping).

#include <cstdint>
#include <optional>

#include "recording/sample_store.h"

namespace kestrova {

// What one look at the picture saw: a digest of its pixels, or nothing (no window to look at).
using PictureLook = std::optional<std::uint64_t>;

// The picture must stand still this long before it counts as a pause.
inline constexpr std::uint32_t kStillPictureMs = 1000;
// Looks are at least this far apart.
inline constexpr std::uint32_t kLookIntervalMs = 250;
// The top rows of the simulator's window hold the strip and what Kestrova paints (the
// indicators, the field search's texts down to y 80): a look leaves them out.
inline constexpr int kPaintedRows = 100;

class PausedGameWatch {
 public:
  // A new recording.
  void Reset();
  // Whether a look at `now` keeps to the looks' pace.
  bool LookDue(std::uint32_t now) const;
  // What a look at `now` saw. Returns true when this look made the game count as paused: the
  // samples stored after KeepUpTo() are then to be removed.
  bool NoteLook(std::uint32_t now, const PictureLook& look);
  // A valid reading at `sample.time`. Returns whether it is to be stored: not while the game is
  // paused and the strip still shows the same values.
  bool NoteSample(const Sample& sample);
  // The picture was changed by Kestrova itself (its own pause of the simulator and its end): it
  // counts as changed now.
  void RestartAt(std::uint32_t now);

  bool Paused() const { return paused_; }
  // When the game paused: samples after this time show its frozen last frame (the first sample
  // of that frame is a true reading and stays).
  std::uint32_t KeepUpTo() const { return keep_up_to_; }

 private:
  bool seen_change_ = false;         // some look since Start differed from the one before it
  PictureLook picture_;              // what the last look saw
  std::uint32_t picture_since_ = 0;  // the first look that saw it
  std::uint32_t moving_until_ = 0;   // the last look that saw another picture
  std::optional<Sample> last_;       // the last valid reading
  std::uint32_t strip_since_ = 0;    // the first reading of the strip's present values
  std::optional<std::uint32_t> last_look_;
  bool paused_ = false;
  std::uint32_t keep_up_to_ = 0;
};

// A rectangle of the screen, right and bottom outside it, as Windows gives window rectangles.
struct ScreenArea {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
  long Area() const { return right > left && bottom > top ? (right - left) * (bottom - top) : 0; }
};

// The largest rectangle of `area` that `cover` leaves free (the one beside it, above or below it
// that holds the most pixels): `area` itself when they do not meet, empty when it is covered.
// A look leaves out what Kestrova's own window shows over the game's.
ScreenArea LargestUncovered(const ScreenArea& area, const ScreenArea& cover);

// Whether two readings show the same values on every channel.
bool SameReading(const Sample& a, const Sample& b);

}  // namespace kestrova
