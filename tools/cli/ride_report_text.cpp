/*
 * Turns ride reports into a text table or a JSON array. For the table, RideReportRows asks every
 * ride for one cell per figure, and RideReportText pads those cells into columns. The JSON is
 * built straight from each report and shares only the helpers for times, units and the lateral
 * side. A peak that was not found becomes "-" in the table and null in the JSON. Times stay whole
 * milliseconds until SecondsText writes them, so no floating-point rounding enters.
 */
#include "ride_report_text.h"

#include <algorithm>
#include <cstdlib>

#include "json_text.h"
#include "recording_report.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

constexpr const char* kNotFound = "-";  // a figure with no readable sample

const char* SpeedUnit(bool mph) {
  return mph ? "mph" : "km/h";
}

std::string Seconds(std::int64_t ms) {
  return SecondsText(ms) + " s";
}

// "4.5 G at 12.345 s"
std::string PeakCell(const RidePeak& peak, const char* unit) {
  if (!peak.found) return kNotFound;
  return FloatText(peak.value) + " " + unit + " at " + Seconds(peak.time_ms);
}

// The side of the lateral peak is the sign of its reading; a peak of 0 has none.
const char* LateralSide(const RidePeak& peak) {
  // The value is the size of the peak and the reading keeps the sign: a reading of -1.4 has the
  // value 1.4 and the side "negative". Callers must test for the null that means no side.
  if (!peak.found || peak.value == 0) return nullptr;
  return peak.reading < 0 ? "negative" : "positive";
}

std::string LateralCell(const RidePeak& peak) {
  if (!peak.found) return kNotFound;
  const char* side = LateralSide(peak);
  return FloatText(peak.value) + " G" + (side ? std::string(" (") + side + ")" : "") + " at " +
         Seconds(peak.time_ms);
}

// Without a stretch there is no start to name, so the cell is "-" although the total beside it is
// still printed as a time.
std::string LongestCell(const RideStretches& s) {
  if (s.runs == 0) return kNotFound;
  return Seconds(s.longest_ms) + " from " + Seconds(s.longest_start_ms);
}

// An upper limit of 4.5 on the vertical channel reads "vertical above 4.5 G".
std::string LimitLabel(const RideLimit& limit) {
  return std::string(kChannels[limit.channel].name) + (limit.upper ? " above " : " below ") +
         FloatText(limit.value) + " G";
}

// The JSON number of a time in milliseconds, in seconds.
std::string JsonSeconds(std::int64_t ms) {
  // Trims the exact decimal text instead of dividing, so 1250 goes from "1.250" to "1.25".
  std::string text = SecondsText(ms);
  while (text.back() == '0') text.pop_back();
  // The point stops the loop above, which keeps the zeros of the whole part: 10000 becomes
  // "10.000", then "10.", then "10".
  if (text.back() == '.') text.pop_back();
  return text;
}

// Null rather than 0, because 0 is a real time in a recording.
std::string JsonPeakTime(const RidePeak& peak) {
  return peak.found ? JsonSeconds(peak.time_ms) : "null";
}

std::string JsonPeakValue(const RidePeak& peak) {
  return peak.found ? JsonNumber(peak.value) : "null";
}

// Every key is written for every ride, with null filling the gaps, so all objects have the same
// shape.
std::string RideJson(const RideColumn& ride) {
  const RideReport& r = ride.report;
  std::string j = "  {";
  j += "\"file\": " + JsonString(ride.file);
  j += ", \"samples\": " + std::to_string(r.samples);
  j += ", \"duration_s\": " + JsonSeconds(r.duration_ms);
  j += ", \"first_time_s\": " + JsonSeconds(r.first_time_ms);
  j += ", \"last_time_s\": " + JsonSeconds(r.last_time_ms);
  j += FormatText(", \"top_speed\": {\"value\": %s, \"time_s\": %s, \"unit\": \"%s\"}",
                  {JsonPeakValue(r.top_speed), JsonPeakTime(r.top_speed), SpeedUnit(ride.mph)});
  j += FormatText(", \"distance\": {\"value\": %s, \"unit\": \"%s\"}",
                  {r.distance_found ? JsonNumber(r.distance) : "null", DistanceUnit(ride.mph)});
  j += FormatText(
      ", \"vertical\": {\"max\": %s, \"max_time_s\": %s, \"min\": %s, \"min_time_s\": %s}",
      {JsonPeakValue(r.vertical_max), JsonPeakTime(r.vertical_max), JsonPeakValue(r.vertical_min),
       JsonPeakTime(r.vertical_min)});
  const RidePeak& lat = r.lateral_max_abs;
  // The quotes are added only around a real side; a missing one must stay a bare null, not the
  // string "null".
  j += FormatText(", \"lateral\": {\"max_abs\": %s, \"time_s\": %s, \"side\": %s}",
                  {JsonPeakValue(lat), JsonPeakTime(lat),
                   LateralSide(lat) ? std::string("\"") + LateralSide(lat) + "\"" : "null"});
  j += FormatText(
      ", \"acceleration\": {\"max\": %s, \"max_time_s\": %s, \"min\": %s, \"min_time_s\": %s}",
      {JsonPeakValue(r.acceleration_max), JsonPeakTime(r.acceleration_max),
       JsonPeakValue(r.acceleration_min), JsonPeakTime(r.acceleration_min)});
  const RideStretches& air = r.airtime;
  // With no airtime only the start turns null, since a 0 there would read as airtime from the
  // first moment.
  j += FormatText(
      ", \"airtime\": {\"threshold\": %s, \"total_s\": %s, \"moments\": %d, \"longest_s\": %s, "
      "\"longest_start_s\": %s}",
      {JsonNumber(r.airtime_below), JsonSeconds(air.total_ms), air.runs,
       JsonSeconds(air.longest_ms), air.runs > 0 ? JsonSeconds(air.longest_start_ms) : "null"});
  j += ", \"limits\": [";
  for (int k = 0; k < kRideLimits; ++k) {
    const RideLimit& limit = r.limits[k];
    const RideStretches& b = limit.beyond;
    if (k > 0) j += ", ";
    j += FormatText(
        "{\"channel\": \"%s\", \"bound\": \"%s\", \"tenths\": %d, \"value\": %s, \"total_s\": %s, "
        "\"stretches\": %d, \"longest_s\": %s, \"longest_start_s\": %s}",
        {kChannels[limit.channel].name, limit.upper ? "max" : "min", int{limit.tenths},
         JsonNumber(limit.value), JsonSeconds(b.total_ms), b.runs, JsonSeconds(b.longest_ms),
         b.runs > 0 ? JsonSeconds(b.longest_start_ms) : "null"});
  }
  j += "]";
  // This object stays open for one count per channel and is closed after the loop.
  j += FormatText(", \"unreadable\": {\"total\": %d", {r.UnreadableTotal()});
  for (Channel c : kAllChannels) {
    j += FormatText(", \"%s\": %d", {kChannels[c].name, r.unreadable[c]});
  }
  j += "}";
  // Written even when 0, whereas the table shows its row only if some ride has such a step.
  j += ", \"times_backwards\": " + std::to_string(r.backward_steps);
  return j + "}";
}

}  // namespace

std::string SecondsText(std::int64_t ms) {
  // The sign is taken off first because -40 / 1000 is 0 and would lose it.
  const std::int64_t magnitude = ms < 0 ? -ms : ms;
  const std::string fraction = std::to_string(magnitude % 1000);
  std::string text = ms < 0 ? "-" : "";
  text += std::to_string(magnitude / 1000);
  text += '.';
  // A remainder below 1000 has at most three digits, so the subtraction cannot wrap. For 40 ms one
  // zero is added, giving "0.040".
  text.append(3 - fraction.size(), '0');
  text += fraction;
  return text;
}

// Each row holds exactly one cell per ride, in the order of `rides`. The HTML table relies on two
// details of the labels: it skips the row named "recording" and treats two leading spaces as the
// mark of a sub-row.
std::vector<RideRow> RideReportRows(const std::vector<RideColumn>& rides) {
  std::vector<RideRow> rows;
  auto add = [&](std::string label, auto cell) {
    RideRow row{std::move(label), {}};
    for (const RideColumn& ride : rides) row.cells.push_back(cell(ride, ride.report));
    rows.push_back(std::move(row));
  };
  using C = const RideColumn&;
  using R = const RideReport&;
  add("recording", [](C c, R) { return c.file; });
  add("samples", [](C, R r) { return std::to_string(r.samples); });
  add("duration", [](C, R r) { return Seconds(r.duration_ms); });
  add("top speed", [](C c, R r) { return PeakCell(r.top_speed, SpeedUnit(c.mph)); });
  add("estimated distance", [](C c, R r) {
    // Both returns of the lambda must have one type, hence the explicit string.
    if (!r.distance_found) return std::string(kNotFound);
    return FormatText("%.1f %s", {r.distance, DistanceUnit(c.mph)});
  });
  add("peak positive vertical G", [](C, R r) { return PeakCell(r.vertical_max, "G"); });
  add("peak negative vertical G", [](C, R r) { return PeakCell(r.vertical_min, "G"); });
  add("peak lateral G", [](C, R r) { return LateralCell(r.lateral_max_abs); });
  add("peak forward G", [](C, R r) { return PeakCell(r.acceleration_max, "G"); });
  add("peak backward G", [](C, R r) { return PeakCell(r.acceleration_min, "G"); });
  // The labels take their thresholds from the first ride, so they hold for the other columns only
  // if those reports used the same airtime bound and limits, in the same order.
  if (!rides.empty()) {
    const float below = rides.front().report.airtime_below;
    add("airtime (vertical below " + FloatText(below) + " G)",
        [](C, R r) { return Seconds(r.airtime.total_ms); });
    add("  airtime moments", [](C, R r) { return std::to_string(r.airtime.runs); });
    add("  longest airtime", [](C, R r) { return LongestCell(r.airtime); });
    for (int k = 0; k < kRideLimits; ++k) {
      add(LimitLabel(rides.front().report.limits[k]),
          [k](C, R r) { return Seconds(r.limits[k].beyond.total_ms); });
      add("  longest", [k](C, R r) { return LongestCell(r.limits[k].beyond); });
    }
  }
  add("unreadable values", [](C, R r) { return std::to_string(r.UnreadableTotal()); });
  const bool any_backwards = std::any_of(
      rides.begin(), rides.end(), [](const RideColumn& c) { return c.report.backward_steps > 0; });
  // One affected ride brings the row in for all, and the others then show 0.
  if (any_backwards) {
    add("times going backwards", [](C, R r) { return std::to_string(r.backward_steps); });
  }
  return rows;
}

// Two passes: the first finds the widest label and the widest cell of each column, the second pads
// to them.
std::string RideReportText(const std::vector<RideColumn>& rides) {
  const std::vector<RideRow> rows = RideReportRows(rides);
  std::size_t label_width = 0;
  std::vector<std::size_t> widths(rides.size(), 0);
  for (const RideRow& row : rows) {
    label_width = std::max(label_width, row.label.size());
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      widths[c] = std::max(widths[c], row.cells[c].size());
    }
  }
  std::string text;
  for (const RideRow& row : rows) {
    std::string line = row.label;
    line.resize(label_width, ' ');
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      line += "   " + row.cells[c];
      // The last column is left unpadded so that lines carry no trailing blanks. A cell of 15
      // characters in a column 20 wide gets 5 spaces.
      if (c + 1 < row.cells.size()) line.resize(line.size() + widths[c] - row.cells[c].size(), ' ');
    }
    text += line + "\n";
  }
  return text;
}

// An empty list still gives a valid, empty array.
std::string RideReportJson(const std::vector<RideColumn>& rides) {
  std::string json = "[\n";
  for (std::size_t i = 0; i < rides.size(); ++i) {
    json += RideJson(rides[i]);
    json += i + 1 < rides.size() ? ",\n" : "\n";
  }
  return json + "]\n";
}

}  // namespace kestrova::cli
