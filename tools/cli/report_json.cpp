/*
 * Turns ride reports and recording summaries that are already computed into JSON text.
 * RideReportJson gathers one RideJson object per ride into an array, while SummaryJson writes a
 * single object; both end in JsonLine. Ride times arrive in milliseconds and leave in seconds,
 * formatted as decimal text first and then passed on as numbers. A peak, stretch or distance that
 * was not found becomes null, so a reader can tell it from a real 0.
 */
#include "report_json.h"

#include "json_text.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

// The JSON number of a time in milliseconds, in seconds: exact, no trailing zeros ("1.25", "12").
Json JsonSeconds(std::int64_t ms) {
  // The trimming relies on SecondsText writing a decimal point: "12.000" shrinks to "12." and then
  // "12", but a bare "120" would lose a digit that counts.
  std::string text = SecondsText(ms);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return JsonNumberText(text);
}

// The key stays in the output with null when there is no peak, since 0 is a valid time.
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
  // PeakSide can return a null pointer, which must be tested before a Json string is made from it.
  const char* side = PeakSide(peak);
  return {{"max_abs", JsonPeakValue(peak)},
          {"time_s", JsonPeakTime(peak)},
          {"side", side ? Json(side) : nullptr}};
}

// The longest stretch's start, or null without a stretch.
Json JsonLongestStart(const RideStretches& s) {
  // The count of runs decides, not the start time, because a stretch may begin at 0.
  return s.runs > 0 ? JsonSeconds(s.longest_start_ms) : nullptr;
}

// A count of milliseconds on the check's grid (a multiple of 1/64 s), in seconds.
Json JsonGridSeconds(double ms) {
  // Six decimals hold every multiple of 1/64 s exactly, as 1/64 is 0.015625.
  return JsonNumberText(FormatText("%.6f", {ms / 1000}));
}

Json JsonEvent(const std::optional<AcceptanceEvent>& event) {
  if (!event) return nullptr;
  // The event keeps its duration in seconds but its start in milliseconds. JsonGridSeconds takes
  // milliseconds, hence the factor of 1000 on the duration alone.
  return {{"level_g", JsonNumberText(FormatText("%.1f", {event->level_g}))},
          {"duration_s", JsonGridSeconds(event->duration_s * 1000)},
          {"start_s", JsonGridSeconds(event->start_ms)},
          {"limit_g", JsonNumberText(FormatText("%.4f", {event->limit_g}))},
          {"margin_g", JsonNumberText(FormatText("%.4f", {event->margin_g}))},
          {"beyond", event->Beyond()}};
}

Json AcceptanceJson(const RideAcceptance& acceptance) {
  const AcceptanceReport& a = acceptance.check;
  Json sides = Json::array();
  for (int s = 0; s < kAcceptanceSides; ++s) {
    // The assessments and the limit curves are matched by index alone, so both arrays must follow
    // the order of SideAt.
    const SideAssessment& side = a.sides[static_cast<std::size_t>(s)];
    const LimitCurve& curve = acceptance.limits.curves[static_cast<std::size_t>(s)];
    sides.push_back({{"side", SideName(SideAt(s))},
                     {"channel", kChannels[SideAt(s).axis].name},
                     {"pass", !side.Beyond()},
                     {"worst", JsonEvent(side.worst)},
                     {"events_assessed", side.assessed},
                     {"events_under_0_2_s", side.too_short},
                     {"curve_source", curve.source}});
  }
  Json onset = Json::object();
  // Onsets are stored in the order of kAcceptanceAxes. An axis without one keeps its key with a
  // null value, so the set of keys does not depend on the ride.
  for (std::size_t k = 0; k < kAcceptanceAxes.size(); ++k) {
    const AxisOnset& o = a.onset[k];
    onset[std::string(kChannels[kAcceptanceAxes[k]].name)] =
        o.found ? Json{{"g_per_s", JsonNumberText(FormatText("%.3f", {o.g_per_s}))},
                       {"time_s", JsonGridSeconds(o.time_ms)}}
                : Json(nullptr);
  }
  return {{"limits_source", kLimitsSourceLine},
          {"limits_curve_file",
           acceptance.limits.file.empty() ? Json(nullptr) : Json(acceptance.limits.file)},
          {"stretches", a.stretches},
          {"pass", !a.AnyBeyond()},
          {"sides", sides},
          {"onset", onset},
          {"below_zero",
           {{"total_s", JsonGridSeconds(a.below_zero_ms)},
            {"longest_s", JsonGridSeconds(a.longest_below_zero_ms)},
            {"longest_start_s", a.longest_below_zero_ms > 0
                                    ? JsonGridSeconds(a.longest_below_zero_start_ms)
                                    : Json(nullptr)},
            {"highest_restraint_class", a.NeedsHighestRestraint()}}}};
}

Json LineUpJson(const RideLineUp& line_up) {
  // Indexed by the numeric value of RideLineUp::How, so the names must keep the order of the
  // enumerators, and a new enumerator needs an entry here.
  static constexpr const char* kHow[] = {"lead", "speed", "start", "align-at"};
  Json json = {{"by", kHow[static_cast<int>(line_up.how)]},
               {"align_s", JsonSeconds(line_up.align_ms)}};
  // The two speed keys appear only for the line-ups that compare speeds. Without a match the shift
  // is null, but the correlation is still written.
  if (line_up.how == RideLineUp::How::kSpeed || line_up.how == RideLineUp::How::kStarts) {
    json["speed_shift_s"] =
        line_up.shift.matched ? JsonNumberText(FormatText("%.3f", {line_up.shift.shift_ms / 1000}))
                              : Json(nullptr);
    json["speed_match_r"] = JsonNumberText(FormatText("%.4f", {line_up.shift.correlation}));
  }
  return json;
}

Json RideJson(const RideColumn& ride) {
  const RideReport& r = ride.report;
  const RideStretches& air = r.airtime;
  Json limits = Json::array();
  for (const RideLimit& limit : r.limits) {
    // The stretches spent beyond this one bound; a channel's max and min are separate entries,
    // told apart by "bound".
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
  // The total shares its object with the per-channel counts, so no channel may be named "total".
  Json unreadable = {{"total", r.UnreadableTotal()}};
  for (Channel c : kAllChannels) unreadable[std::string(kChannels[c].name)] = r.unreadable[c];
  Json json = {
      {"file", ride.file},
  };
  // Two levels of absence: without a verdict the key is left out, while a verdict that does not
  // say whether the ride is within its limits has "within" as null.
  if (ride.verdict) {
    json["verdict"] = {
        {"within", ride.verdict->within ? Json(*ride.verdict->within) : Json(nullptr)},
        {"text", ride.verdict->text}};
  }
  json.update(Json{
      {"samples", r.samples},
      {"duration_s", JsonSeconds(r.duration_ms)},
      {"first_time_s", JsonSeconds(r.first_time_ms)},
      {"last_time_s", JsonSeconds(r.last_time_ms)},
  });
  // The top readings come first, the other peaks after the distance, as in the text.
  for (Channel c : kAllChannels) {
    if (kChannels[c].peaks.kind != ReportPeaks::kTop) continue;
    json["top_" + std::string(kChannels[c].name)] = {{"value", JsonPeakValue(r.highest[c])},
                                                     {"time_s", JsonPeakTime(r.highest[c])},
                                                     {"unit", ChannelUnit(c, ride.mph)}};
  }
  json["distance"] = {{"value", r.distance_found ? JsonNumber(r.distance) : nullptr},
                      {"unit", DistanceUnit(ride.mph)}};
  // The second pass writes the channels that the first one skipped, each under its plain name. A
  // new kind of ReportPeaks needs a case here, or its channels would be missing from the report.
  for (Channel c : kAllChannels) {
    const std::string name(kChannels[c].name);
    switch (kChannels[c].peaks.kind) {
      case ReportPeaks::kTop:
        break;
      case ReportPeaks::kExtremes:
        json[name] = JsonHighLow(r.highest[c], r.lowest[c]);
        break;
      case ReportPeaks::kMagnitude:
        // For this kind the highest entry holds the reading farthest from 0, so the lowest is not
        // written.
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
  json["holds"] = {{"count", r.holds}, {"total_s", JsonSeconds(r.held_ms)}};
  // Line-up and acceptance are left out altogether when the ride has none, rather than written as
  // null.
  if (ride.line_up) json["line_up"] = LineUpJson(*ride.line_up);
  if (ride.acceptance) json["acceptance"] = AcceptanceJson(*ride.acceptance);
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
  // Written only when the file announced more samples than are counted, so the presence of the key
  // marks a short recording.
  if (s.announced_count > s.count) json["announced_count"] = s.announced_count;
  // Unlike the ride report, the summary keeps its times in milliseconds, as the key names say.
  json["duration_ms"] = s.duration_ms;
  json["first_time_ms"] = s.first_time_ms;
  json["last_time_ms"] = s.last_time_ms;
  // This reference points into json, so the loop finishes with it before further keys are added,
  // which could move the stored values.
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
