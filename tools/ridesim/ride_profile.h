#pragma once
// A ride as a list of timed readings: loaded from a CSV file or built in, sampled at any time by
// linear interpolation between the rows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::ridesim {

// What the HUD can show: G values -9.9..9.9, speeds 0..999.
inline constexpr double kMaxG = 9.9;
inline constexpr double kMaxSpeed = 999.0;

// The ride's four values at one moment, in any representation.
template <typename T>
struct RideValues {
  T vertical{};
  T lateral{};
  T acceleration{};
  T speed{};
  bool operator==(const RideValues&) const = default;
};

// G values and the speed as the ride gives them.
using RideReading = RideValues<double>;

struct RidePoint {
  std::int64_t time_ms = 0;
  RideReading reading;
};

class RideProfile {
 public:
  // `points` must be non-empty with strictly increasing times (ParseRideCsv guarantees it).
  explicit RideProfile(std::vector<RidePoint> points);

  // The reading at `time_ms`: the first row before the start, the last row after the end.
  RideReading At(std::int64_t time_ms) const;
  std::int64_t DurationMs() const { return points_.back().time_ms; }
  const std::vector<RidePoint>& Points() const { return points_; }

 private:
  std::vector<RidePoint> points_;
};

struct RideCsvResult {
  std::vector<RidePoint> points;  // empty when `error` is set
  std::string error;              // "line N: what is wrong", empty on success
  bool ok() const { return error.empty(); }
};

inline constexpr std::string_view kRideCsvHeader = "time_ms,vertical,lateral,acceleration,speed";
inline constexpr std::size_t kMaxRideRows = 1'000'000;

// Parses a ride CSV: the header line, then rows of five numbers. Times are whole non-negative
// milliseconds in strictly increasing order; G values and speeds must be what the HUD can show.
// Blank lines are skipped; CRLF line ends and a UTF-8 byte order mark are accepted.
RideCsvResult ParseRideCsv(std::string_view text);

// The demo ride: about a minute with airtime, a helix with strong laterals, a brake run and a
// stop at the station, where it ends standing.
RideProfile BuiltInRide();

}  // namespace kestrova::ridesim
