#include "ride_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrova::ridesim {

RidePlayer::RidePlayer(RideProfile profile, PlayerOptions options)
    : profile_(std::move(profile)), options_(options) {
  if (!(options_.speed_scale > 0) || !std::isfinite(options_.speed_scale)) options_.speed_scale = 1;
  if (options_.start_standing || options_.waits_for_click) ride_ms_ = profile_.DurationMs();
  // Waiting before the first ride, a click or "C" sends the first car off; standing otherwise,
  // "C" sends the next one, as after a ride.
  ridden_ = !options_.waits_for_click;
}

void RidePlayer::Advance(std::int64_t real_ms) {
  if (paused_ || real_ms <= 0 || Finished()) return;
  // At scale 0.3, 16 ms give 4.8: the ride moves 4 and carries 0.8 to the next call, so slow rides
  // lose no time.
  carry_ms_ += static_cast<double>(real_ms) * options_.speed_scale;
  const double whole = std::floor(carry_ms_);
  carry_ms_ -= whole;
  const double room = static_cast<double>(profile_.DurationMs() - ride_ms_);
  ride_ms_ += static_cast<std::int64_t>(std::min(whole, room));
}

bool RidePlayer::HandleKey(char key) {
  switch (key) {
    case 'P':
    case 'p':
      paused_ = !paused_;
      return true;
    case 'C':
    case 'c':
      SendCarOff();
      return true;
    default:
      return false;
  }
}

bool RidePlayer::HandleClick() {
  if (!WaitingForClick()) return false;
  SendCarOff();
  return true;
}

void RidePlayer::SendCarOff() {
  car_ = NextCar();
  ridden_ = true;
  ride_ms_ = 0;
  carry_ms_ = 0;
}

}  // namespace kestrova::ridesim
