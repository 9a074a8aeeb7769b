/*
 * Parses the simulator's command line into RideArgs, stopping at the first mistake with a message
 * in `error`. The two start switches stand alone, while each remaining option consumes the next
 * argument. The number helpers accept a value only if the whole text is used up, and paths are
 * converted to Windows form as they are stored.
 */
#include "ride_args.h"

#include <charconv>
#include <cmath>

#include "text/format.h"

namespace kestrova::ridesim {

namespace {

// Comparing the end pointer rejects leftovers such as "12px", of which from_chars would take the
// 12.
bool ParseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// A plain decimal number ("2.5", not "2.5e0" or "inf").
bool ParseDecimal(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
  // The fixed format still reads "inf" and "nan", so finiteness needs its own test.
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseScale(std::string_view text, double& out) {
  return ParseDecimal(text, out) && out > 0 && out <= 1000;
}

bool ParseFps(std::string_view text, double& out) {
  return ParseDecimal(text, out) && out >= kMinFps && out <= kMaxFps;
}

}  // namespace

RideArgsResult ParseRideArgs(const std::vector<std::string>& args) {
  RideArgsResult result;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--start-standing" || option == "--start-moving") {
      (option == "--start-standing" ? result.args.start_standing : result.args.start_moving) = true;
      if (result.args.start_standing && result.args.start_moving) {
        return fail("--start-standing and --start-moving exclude each other");
      }
      continue;
    }
    // Keep this list in step with the branches below, where the last one takes whatever is left as
    // --speed-scale.
    if (option != "--log" && option != "--frames" && option != "--profile" && option != "--x" &&
        option != "--speed-scale" && option != "--fps") {
      return fail(FormatText("unknown option \"%s\"", {option}));
    }
    if (i + 1 == args.size()) return fail(FormatText("%s needs a value", {option}));
    // The value is taken even if it starts with a dash, which lets "--x -20" work. A repeated
    // option overwrites the earlier value.
    const std::string& value = args[++i];
    if (value.empty()) return fail(FormatText("%s needs a value", {option}));
    if (option == "--log") {
      result.args.log_path = ToWindowsPath(value);
    } else if (option == "--frames") {
      result.args.frames_path = ToWindowsPath(value);
    } else if (option == "--profile") {
      result.args.profile_path = ToWindowsPath(value);
    } else if (option == "--x") {
      if (!ParseInt(value, result.args.shift_x) || result.args.shift_x < kMinShift ||
          result.args.shift_x > kMaxShift) {
        return fail(FormatText("--x needs a whole number from %d to %d", {kMinShift, kMaxShift}));
      }
    } else if (option == "--fps") {
      if (!ParseFps(value, result.args.fps)) {
        return fail(FormatText("--fps needs a number of frames a second from %d to %d",
                               {static_cast<int>(kMinFps), static_cast<int>(kMaxFps)}));
      }
    } else if (!ParseScale(value, result.args.speed_scale)) {
      return fail("--speed-scale needs a number above 0 and at most 1000");
    }
  }
  return result;
}

// "/tmp/ride.csv" becomes "Z:\tmp\ride.csv"; a relative path keeps its forward slashes.
std::string ToWindowsPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::string(path);
  std::string windows = "Z:";
  for (char c : path) windows.push_back(c == '/' ? '\\' : c);
  return windows;
}

}  // namespace kestrova::ridesim
