/*
 * Reads a ride from CSV text and interpolates between its points. The parser walks the text line
 * by line, checks the header, then turns each row into five numbers and tests their ranges before
 * storing a point; the first bad line ends it. Sampling relies on strictly increasing times, which
 * make the binary search valid and keep its divisor above zero.
 */
#include "ride_profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "text/format.h"

namespace kestrova::ridesim {

RideProfile::RideProfile(std::vector<RidePoint> points) : points_(std::move(points)) {
  // One zero reading at time 0 stands in for an empty list, since sampling and DurationMs read the
  // first and last point without a check.
  if (points_.empty()) points_.push_back(RidePoint{});
}

static double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

RideReading RideProfile::At(std::int64_t time_ms) const {
  if (time_ms <= points_.front().time_ms) return points_.front().reading;
  if (time_ms >= points_.back().time_ms) return points_.back().reading;
  // The two returns above leave a time strictly inside the ride, so the search finds a later point
  // and there is one before it.
  auto after = std::upper_bound(points_.begin(), points_.end(), time_ms,
                                [](std::int64_t t, const RidePoint& p) { return t < p.time_ms; });
  const RidePoint& b = *after;
  const RidePoint& a = *(after - 1);
  // Between rows at 0 and 3000 ms, time 1500 gives 0.5, and speeds 5 and 6 give 5.5.
  const double t =
      static_cast<double>(time_ms - a.time_ms) / static_cast<double>(b.time_ms - a.time_ms);
  return RideReading{Lerp(a.reading.vertical, b.reading.vertical, t),
                     Lerp(a.reading.lateral, b.reading.lateral, t),
                     Lerp(a.reading.acceleration, b.reading.acceleration, t),
                     Lerp(a.reading.speed, b.reading.speed, t)};
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Lines are cut at the line feed, so CRLF text leaves a carriage return here.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool ParseNumber(std::string_view field, double& out) {
  field = Trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, out, std::chars_format::fixed);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string LineError(std::size_t line, std::string_view what) {
  return FormatText("line %d: %s", {static_cast<long long>(line), what});
}

// Splits one row into exactly five fields; false when there are more or fewer.
bool SplitRow(std::string_view row, std::string_view (&fields)[5]) {
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = row.find(',');
    // Tested before the store, so a sixth value cannot write past the array.
    if (count == 5) return false;
    fields[count++] = row.substr(0, comma);
    if (comma == std::string_view::npos) break;
    row.remove_prefix(comma + 1);
  }
  return count == 5;
}

}  // namespace

RideCsvResult ParseRideCsv(std::string_view text) {
  RideCsvResult result;
  auto fail = [&result](std::size_t line, std::string_view what) {
    result.points.clear();
    result.error = LineError(line, what);
    return result;
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::size_t line_number = 0;
  bool header_seen = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = Trim(text.substr(0, newline));
    // The last line may lack a line feed; adding 1 to npos would wrap to 0 and the loop would
    // never end.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Blank lines count too, so that errors name the line's place in the file.
    ++line_number;
    if (line.empty()) continue;
    if (!header_seen) {
      if (line != kRideCsvHeader) {
        return fail(line_number, FormatText("the header must be \"%s\"", {kRideCsvHeader}));
      }
      header_seen = true;
      continue;
    }
    std::string_view fields[5];
    if (!SplitRow(line, fields)) return fail(line_number, "a row needs exactly five values");
    double values[5];
    for (int i = 0; i < 5; ++i) {
      if (!ParseNumber(fields[i], values[i])) {
        return fail(line_number, FormatText("\"%s\" is not a number", {Trim(fields[i])}));
      }
    }
    if (values[0] < 0 || values[0] > 2147483647.0 || values[0] != std::floor(values[0])) {
      return fail(line_number, "time_ms must be a whole number of milliseconds from 0");
    }
    const auto time_ms = static_cast<std::int64_t>(values[0]);
    if (!result.points.empty() && time_ms <= result.points.back().time_ms) {
      return fail(line_number, "time_ms must increase from row to row");
    }
    for (int i = 1; i <= 3; ++i) {
      if (std::fabs(values[i]) > kMaxG) return fail(line_number, "G values must lie in -9.9..9.9");
    }
    if (values[4] < 0 || values[4] > kMaxSpeed) {
      return fail(line_number, "speed must lie in 0..999");
    }
    // Checked before adding, so a file with exactly kMaxRideRows rows is still accepted.
    if (result.points.size() == kMaxRideRows) return fail(line_number, "too many rows");
    result.points.push_back(RidePoint{time_ms, {values[1], values[2], values[3], values[4]}});
  }
  if (!header_seen) return fail(line_number == 0 ? 1 : line_number, "the file is empty");
  if (result.points.empty()) return fail(line_number, "the file has no rows after the header");
  return result;
}

}  // namespace kestrova::ridesim
