// The demo ride that plays when no profile is given.

#include <array>

#include "ride_profile.h"

namespace kestrova::ridesim {

namespace {

struct Key {
  double seconds;
  double vertical, lateral, acceleration, speed;
};

// Leaves the station rolling, climbs the lift, drops, crosses two airtime hills, runs a helix
// whose laterals pass the usual limits, brakes, and stops standing in the station.
constexpr std::array kKeys = {
    Key{0.0, 1.0, 0.0, 0.1, 5},     Key{3.0, 1.0, 0.0, 0.0, 6},      // out of the station
    Key{14.0, 1.0, 0.0, 0.0, 6},    Key{16.0, 0.6, 0.0, 0.3, 9},     // lift hill and crest
    Key{18.0, 0.1, 0.0, 0.9, 32},   Key{20.0, 3.9, 0.0, 0.3, 58},    // first drop and its valley
    Key{22.0, 1.0, 0.1, -0.5, 50},  Key{24.0, -0.7, 0.0, -0.2, 37},  // airtime hill
    Key{25.0, -0.9, 0.0, 0.1, 36},  Key{27.0, 3.2, -0.2, 0.4, 52},
    Key{29.0, 2.2, 1.4, 0.0, 48},   Key{31.0, 2.8, 2.2, -0.1, 45},  // helix
    Key{34.0, 2.9, 2.3, -0.1, 44},  Key{36.0, 1.2, 0.3, 0.0, 42},
    Key{38.0, -0.4, -0.3, 0.0, 35}, Key{40.0, 2.4, 0.0, 0.2, 40},   // second airtime hill
    Key{42.0, 1.0, 0.0, -1.4, 25},  Key{45.0, 1.0, 0.0, -1.2, 10},  // brake run
    Key{47.0, 1.0, 0.0, -0.2, 6},   Key{52.0, 1.0, 0.4, 0.0, 5},    // back to the station
    Key{54.0, 1.0, 0.0, -0.6, 2},   Key{55.0, 1.0, 0.0, 0.0, 0},    // station brakes, stop
    Key{60.0, 1.0, 0.0, 0.0, 0},
};

}  // namespace

RideProfile BuiltInRide() {
  std::vector<RidePoint> points;
  points.reserve(kKeys.size());
  for (const Key& k : kKeys) {
    points.push_back(RidePoint{static_cast<std::int64_t>(k.seconds * 1000),
                               {k.vertical, k.lateral, k.acceleration, k.speed}});
  }
  return RideProfile(std::move(points));
}

}  // namespace kestrova::ridesim
