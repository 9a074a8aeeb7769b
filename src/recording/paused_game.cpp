#include "recording/paused_game.h"

#include <algorithm>

namespace kestrova {
namespace {

// The later of two times, in wrapping arithmetic.
std::uint32_t Later(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) >= 0 ? a : b;
}

}  // namespace

bool SameReading(const Sample& a, const Sample& b) {
  return a.vertical == b.vertical && a.lateral == b.lateral && a.acceleration == b.acceleration &&
         a.speed == b.speed;
}

ScreenArea LargestUncovered(const ScreenArea& area, const ScreenArea& cover) {
  const ScreenArea overlap{std::max(area.left, cover.left), std::max(area.top, cover.top),
                           std::min(area.right, cover.right), std::min(area.bottom, cover.bottom)};
  if (overlap.Area() == 0) return area;
  const ScreenArea parts[] = {
      {area.left, area.top, overlap.left, area.bottom},
      {overlap.right, area.top, area.right, area.bottom},
      {area.left, area.top, area.right, overlap.top},
      {area.left, overlap.bottom, area.right, area.bottom},
  };
  ScreenArea largest{};
  for (const ScreenArea& part : parts) {
    if (part.Area() > largest.Area()) largest = part;
  }
  return largest;
}

void PausedGameWatch::Reset() {
  *this = PausedGameWatch{};
}

bool PausedGameWatch::LookDue(std::uint32_t now) const {
  return !last_look_ || now - *last_look_ >= kLookIntervalMs;
}

bool PausedGameWatch::NoteLook(std::uint32_t now, const PictureLook& look) {
  const std::optional<std::uint32_t> previous_look = last_look_;
  last_look_ = now;
  if (!look) {
    // Nothing to look at: no pause can be seen, and the next picture starts afresh.
    picture_.reset();
    paused_ = false;
    return false;
  }
  if (!picture_ || *picture_ != *look) {
    // Changed since the look before: the picture may have frozen at any moment after that look.
    if (picture_) seen_change_ = true;
    moving_until_ = picture_ && previous_look ? *previous_look : now;
    picture_ = look;
    picture_since_ = now;
    paused_ = false;
    return false;
  }
  // A picture that never changed since Start is a view the capture cannot see (black), and a
  // standing train is no pause.
  if (paused_ || !seen_change_ || !last_ || last_->speed == 0) return false;
  if (now - Later(picture_since_, strip_since_) < kStillPictureMs) return false;
  paused_ = true;
  keep_up_to_ = Later(moving_until_, strip_since_);
  return true;
}

bool PausedGameWatch::NoteSample(const Sample& sample) {
  if (!last_ || !SameReading(*last_, sample)) {
    strip_since_ = static_cast<std::uint32_t>(sample.time);
    paused_ = false;
  }
  last_ = sample;
  return !paused_;
}

void PausedGameWatch::RestartAt(std::uint32_t now) {
  picture_.reset();
  picture_since_ = now;
  moving_until_ = now;
  last_look_.reset();
  paused_ = false;
}

}  // namespace kestrova
