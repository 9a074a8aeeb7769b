// Feeds arbitrary bytes to the ride CSV parser: it must never crash, and whatever it accepts must
// be a ride the player can sample.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ride_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova::ridesim;
  const auto result = ParseRideCsv(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.ok()) return 0;
  if (result.points.empty()) std::abort();
  const RideProfile profile(result.points);
  for (std::size_t i = 1; i < result.points.size(); ++i) {
    if (result.points[i].time_ms <= result.points[i - 1].time_ms) std::abort();
  }
  const RideReading middle = profile.At(profile.DurationMs() / 2);
  if (middle.speed < 0 || middle.speed > kMaxSpeed || middle.vertical > kMaxG) std::abort();
  return 0;
}
