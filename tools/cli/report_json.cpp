#include "report_json.h"

#include "json_text.h"

namespace kestrova::cli {
namespace {

// The JSON number of a time in milliseconds, in seconds: exact, no trailing zeros ("1.25", "12").
Json JsonSeconds(std::int64_t ms) {
  std::string text = SecondsText(ms);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return JsonNumberText(text);
}

Json JsonPeakTime(const RidePeak& peak) {
  return peak.found ? JsonSeconds(peak.time_ms) : nullptr;
}

Json JsonPeakValue(const RidePeak& peak) {
  return peak.found ? JsonNumber(peak.value) : nullptr;
}

// A channel's highest and lowest reading with their times.
Json JsonHighLow(const RidePeak& max, const RidePeak& min) {
  return {{"max", JsonPeakValue(max)},
          {"max_time_s", JsonPeakTime(max)},
          {"min", JsonPeakValue(min)},
          {"min_time_s", JsonPeakTime(min)}};
}

// The reading farthest from 0 with its time and side.
Json JsonMagnitude(const RidePeak& peak) {
  const char* side = PeakSide(peak);
  return {{"max_abs", JsonPeakValue(peak)},
          {"time_s", JsonPeakTime(peak)},
          {"side", side ? Json(side) : nullptr}};
}

// The longest stretch's start, or null without a stretch.
Json JsonLongestStart(const RideStretches& s) {
  return s.runs > 0 ? JsonSeconds(s.longest_start_ms) : nullptr;
}

Json RideJson(const RideColumn& ride) {
  const RideReport& r = ride.report;
  const RideStretches& air = r.airtime;
  Json limits = Json::array();
  for (const RideLimit& limit : r.limits) {
    const RideStretches& b = limit.beyond;
    limits.push_back({{"channel", kChannels[limit.channel].name},
                      {"bound", limit.upper ? "max" : "min"},
                      {"tenths", limit.tenths},
                      {"value", JsonNumber(limit.value)},
                      {"total_s", JsonSeconds(b.total_ms)},
                      {"stretches", b.runs},
                      {"longest_s", JsonSeconds(b.longest_ms)},
                      {"longest_start_s", JsonLongestStart(b)}});
  }
  Json unreadable = {{"total", r.UnreadableTotal()}};
  for (Channel c : kAllChannels) unreadable[std::string(kChannels[c].name)] = r.unreadable[c];
  Json json = {
      {"file", ride.file},
      {"samples", r.samples},
      {"duration_s", JsonSeconds(r.duration_ms)},
      {"first_time_s", JsonSeconds(r.first_time_ms)},
      {"last_time_s", JsonSeconds(r.last_time_ms)},
  };
  // The top readings come first, the other peaks after the distance, as in the text.
  for (Channel c : kAllChannels) {
    if (kChannels[c].peaks.kind != ReportPeaks::kTop) continue;
    json["top_" + std::string(kChannels[c].name)] = {{"value", JsonPeakValue(r.highest[c])},
                                                     {"time_s", JsonPeakTime(r.highest[c])},
                                                     {"unit", ChannelUnit(c, ride.mph)}};
  }
  json["distance"] = {{"value", r.distance_found ? JsonNumber(r.distance) : nullptr},
                      {"unit", DistanceUnit(ride.mph)}};
  for (Channel c : kAllChannels) {
    const std::string name(kChannels[c].name);
    switch (kChannels[c].peaks.kind) {
      case ReportPeaks::kTop:
        break;
      case ReportPeaks::kExtremes:
        json[name] = JsonHighLow(r.highest[c], r.lowest[c]);
        break;
      case ReportPeaks::kMagnitude:
        json[name] = JsonMagnitude(r.highest[c]);
        break;
    }
  }
  json["airtime"] = {{"threshold", JsonNumber(r.airtime_below)},
                     {"total_s", JsonSeconds(air.total_ms)},
                     {"moments", air.runs},
                     {"longest_s", JsonSeconds(air.longest_ms)},
                     {"longest_start_s", JsonLongestStart(air)}};
  json["limits"] = limits;
  json["unreadable"] = unreadable;
  json["times_backwards"] = r.backward_steps;
  return json;
}

}  // namespace

std::string RideReportJson(const std::vector<RideColumn>& rides) {
  Json json = Json::array();
  for (const RideColumn& ride : rides) json.push_back(RideJson(ride));
  return JsonLine(json);
}

std::string SummaryJson(const RecordingSummary& s) {
  Json json = {{"count", s.count}};
  if (s.announced_count > s.count) json["announced_count"] = s.announced_count;
  json["duration_ms"] = s.duration_ms;
  json["first_time_ms"] = s.first_time_ms;
  json["last_time_ms"] = s.last_time_ms;
  Json& ranges = json["ranges"] = Json::object();
  for (Channel c : kAllChannels) {
    ranges[std::string(kChannels[c].name)] = {
        {"low", JsonNumber(s.low[c])}, {"high", JsonNumber(s.high[c])}, {"line", s.range_lines[c]}};
  }
  json["distance"] = JsonNumber(s.distance);
  json["distance_unit"] = DistanceUnit(s.mph);
  return JsonLine(json);
}

}  // namespace kestrova::cli
