#pragma once
// The simulator's command line.

#include <string>
#include <string_view>
#include <vector>

#include "pixels/capture_strip.h"
#include "recognition/strip_layout.h"

namespace kestrova::ridesim {

// Where the fields lie before any shift.
inline constexpr int kSpeedFieldX = 171;
inline constexpr int kVerticalFieldX = 300;
inline constexpr int kLateralFieldX = 400;
inline constexpr int kAccelerationFieldX = 500;
// Shifts that keep every field on the strip.
inline constexpr int kMinShift = -kSpeedFieldX;
inline constexpr int kMaxShift = kStripWidth - kGFieldWidth - kAccelerationFieldX;
// The frame rates --fps can ask for.
inline constexpr double kMinFps = 10;
inline constexpr double kMaxFps = 120;

struct RideArgs {
  // --log FILE: "MS CHAR" per character, MS since the window showed (when the first car left, with
  // --start-moving)
  std::string log_path;
  std::string frames_path;      // --frames FILE: a line per frame that changed the strip
  std::string profile_path;     // --profile FILE.csv: the ride to play instead of the built-in one
  int shift_x = 0;              // --x N: moves every field N columns to the right
  double speed_scale = 1.0;     // --speed-scale F: plays the ride F times as fast
  bool start_standing = false;  // --start-standing: begins standing in the station until "C"
  // --start-moving: the first car leaves as soon as the window shows, and each car stands in the
  // station after its ride until "C"; without either, the ride waits in the station for a click
  // before each car.
  bool start_moving = false;
  double fps = 0;  // --fps F: frames a second; 0: a frame per 16 ms window timer
};

struct RideArgsResult {
  RideArgs args;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

inline constexpr std::string_view kRideUsage =
    "usage: ridesim [--log FILE] [--frames FILE] [--profile FILE.csv] [--x N] [--speed-scale F] "
    "[--start-standing | --start-moving] [--fps F]";

RideArgsResult ParseRideArgs(const std::vector<std::string>& args);

// A path given in Wine's Unix form ("/tmp/ride.csv") becomes the Z: drive path that Wine maps to
// the Unix root; Windows paths stay as they are.
std::string ToWindowsPath(std::string_view path);

}  // namespace kestrova::ridesim
