#pragma once
// The simulator's ride state: where the current car is in the ride, the pause, the car number,
// and the keys that change them.

#include <cstdint>

#include "ride_profile.h"

namespace kestrova::ridesim {

struct PlayerOptions {
  double speed_scale = 1.0;     // ride milliseconds per real millisecond
  bool start_standing = false;  // begin at the end of the ride, standing in the station
};

inline constexpr int kCarsPerTrain = 6;

class RidePlayer {
 public:
  RidePlayer(RideProfile profile, PlayerOptions options);

  // Moves the ride on by `real_ms` real milliseconds (nothing while paused); the ride stays at
  // its end, standing in the station, once it gets there.
  void Advance(std::int64_t real_ms);

  // "P"/"p" toggles the pause, "C"/"c" restarts the ride from the station in the next car.
  // Returns whether the key meant something.
  bool HandleKey(char key);

  bool Paused() const { return paused_; }
  int Car() const { return car_; }
  std::int64_t RideTimeMs() const { return ride_ms_; }
  bool Finished() const { return ride_ms_ >= profile_.DurationMs(); }
  RideReading Current() const { return profile_.At(ride_ms_); }
  const RideProfile& Profile() const { return profile_; }

 private:
  RideProfile profile_;
  PlayerOptions options_;
  std::int64_t ride_ms_ = 0;
  double carry_ms_ = 0;  // fraction of a ride millisecond left over by the speed scale
  bool paused_ = false;
  int car_ = 1;
};

}  // namespace kestrova::ridesim
