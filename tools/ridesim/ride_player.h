#pragma once
// The simulator's ride state: where the current car is in the ride, the pause, the car number,
// and the keys that change them.

#include <cstdint>

#include "ride_profile.h"

namespace kestrova::ridesim {

struct PlayerOptions {
  double speed_scale = 1.0;     // ride milliseconds per real millisecond
  bool start_standing = false;  // begin at the end of the ride, standing in the station
  // Begin standing in the station and wait there for a click, before the first car and after
  // each car's ride; a click sends the next car off.
  bool waits_for_click = false;
};

inline constexpr int kCarsPerTrain = 6;

class RidePlayer {
 public:
  RidePlayer(RideProfile profile, PlayerOptions options);

  // Moves the ride on by `real_ms` real milliseconds (nothing while paused); the ride stays at
  // its end, standing in the station, once it gets there.
  void Advance(std::int64_t real_ms);

  // "P"/"p" toggles the pause, "C"/"c" restarts the ride from the station in the next car
  // (NextCar), waiting for a click or not.
  // Returns whether the key meant something.
  bool HandleKey(char key);
  // A click on the window: while the ride waits for one, the next car leaves the station (the
  // first click the first car). Returns whether a car left.
  bool HandleClick();

  // Standing in the station until a click sends a car off.
  bool WaitingForClick() const { return options_.waits_for_click && Finished(); }
  // The car that the next click or "C" sends off.
  int NextCar() const { return ridden_ ? car_ % kCarsPerTrain + 1 : car_; }

  bool Paused() const { return paused_; }
  int Car() const { return car_; }
  std::int64_t RideTimeMs() const { return ride_ms_; }
  bool Finished() const { return ride_ms_ >= profile_.DurationMs(); }
  RideReading Current() const { return profile_.At(ride_ms_); }
  const RideProfile& Profile() const { return profile_; }

 private:
  void SendCarOff();  // NextCar() leaves the station

  RideProfile profile_;
  PlayerOptions options_;
  std::int64_t ride_ms_ = 0;
  double carry_ms_ = 0;  // fraction of a ride millisecond left over by the speed scale
  bool paused_ = false;
  int car_ = 1;
  bool ridden_ = true;  // car_ has left the station (false until the first car has)
};

}  // namespace kestrova::ridesim
