/*
 * Turns the analysed rides into the JSON that the page's chart is drawn from. RidePageData writes
 * what the rides share (unit, scales, limits, airtime threshold), taking it from the first ride,
 * so the list must not be empty, and then an entry for each ride. SeriesForPage supplies a ride's
 * points, copied whole or reduced to at most two per time column, with every channel's array as
 * long as the times. JsonForScriptElement comes last, since it works on the finished data.
 */
#include "report/ride_page_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "graph/ride_overlay.h"
#include "report/ride_marks.h"

namespace kestrova {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A channel's key in the page's data: its name.
std::string ChannelKey(Channel channel) {
  // The same key is used in the channel list, the limits and each ride's entry, where it must not
  // equal another field such as "name" or "peaks".
  return std::string(kChannels[channel].name);
}

// The chart's scales, one for each unit its channels count in: G on the left axis, the speed unit
// the rider chose on the right one. The page's script gives each its range and place.
constexpr const char* kGScale = "g";
constexpr const char* kSpeedScale = "speed";
static_assert(AllInG([](const ChannelInfo& info) { return !info.unit.empty(); }),
              "the chart has scales for G and the speed unit only: another unit needs its own");
static_assert(AllInG([](const ChannelInfo& info) { return info.HasLimits(); }),
              "the chart draws the limit lines on its G scale");

// After the assert above: a channel with a unit of its own counts in G.
bool InG(Channel channel) {
  return !kChannels[channel].unit.empty();
}

// A channel's name in the chart's legend: "vertical G", "speed (mph)".
std::string SeriesName(Channel channel, bool mph) {
  const std::string name(kChannels[channel].name);
  const std::string unit(ChannelUnit(channel, mph));
  return InG(channel) ? name + " " + unit : name + " (" + unit + ")";
}

// What one time column of a long ride keeps: its earliest and latest time, and each channel's
// lowest and highest readable reading with the slot where each came first.
struct Column {
  std::int32_t samples = 0;
  std::int32_t first_ms = 0, last_ms = 0;
  PerChannel<float> low, high;
  PerChannel<std::int32_t> low_slot, high_slot;
  PerChannel<bool> readable{};

  void Add(const Sample& s, std::int32_t slot) {
    if (samples++ == 0) {
      first_ms = last_ms = s.time;
    } else {
      first_ms = std::min(first_ms, s.time);
      last_ms = std::max(last_ms, s.time);
    }
    for (Channel c : kAllChannels) {
      const float v = ChannelValue(s, c);
      if (!std::isfinite(v)) continue;
      // The first readable value sets both extremes. Strict comparisons then keep the earliest
      // slot of a tie: 1.0, 3.0, 1.0 in slots 4 to 6 leave the low at slot 4 and the high at slot
      // 5.
      if (!readable[c] || v < low[c]) low[c] = v, low_slot[c] = slot;
      if (!readable[c] || v > high[c]) high[c] = v, high_slot[c] = slot;
      readable[c] = true;
    }
  }
};

// Needs at least one sample and one column; the times need not ascend.
PageSeries Reduce(const Sample* slots, std::int32_t count, std::int32_t columns) {
  std::int64_t earliest = slots[0].time, latest = slots[0].time;
  for (std::int32_t i = 1; i < count; ++i) {
    earliest = std::min<std::int64_t>(earliest, slots[i].time);
    latest = std::max<std::int64_t>(latest, slots[i].time);
  }
  // The added 1 keeps the latest time inside the last column and the divisor above zero when all
  // times are equal. For times 0 to 999 in 10 columns, 999 * 10 / 1000 gives column 9; a span of
  // 999 would give 10, past the end.
  const std::int64_t span = latest - earliest + 1;
  std::vector<Column> cells(static_cast<std::size_t>(columns));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t at = (slots[i].time - earliest) * columns / span;
    cells[static_cast<std::size_t>(at)].Add(slots[i], i);
  }
  PageSeries out;
  out.reduced = true;
  auto add_point = [&out](std::int32_t time_ms, const PerChannel<float>& values) {
    out.time_ms.push_back(time_ms);
    for (Channel c : kAllChannels) out.values[c].push_back(values[c]);
  };
  for (const Column& cell : cells) {
    if (cell.samples == 0) continue;
    PerChannel<float> first, second;
    for (Channel c : kAllChannels) {
      // The two readings go out in the order they occurred, so the line rises or falls as the ride
      // did: a high of 3.4 in slot 5 and a low of 1.2 in slot 7 give 3.4 first. A channel with
      // nothing readable gets NaN for both.
      if (!cell.readable[c]) {
        first[c] = second[c] = kNaN;
      } else if (cell.low_slot[c] <= cell.high_slot[c]) {
        first[c] = cell.low[c], second[c] = cell.high[c];
      } else {
        first[c] = cell.high[c], second[c] = cell.low[c];
      }
    }
    // The points stand at the column's earliest and latest times, not at the times of the two
    // readings. With one sample the low and the high are equal, so a single point is enough.
    add_point(cell.first_ms, first);
    if (cell.samples > 1) add_point(cell.last_ms, second);
  }
  return out;
}

PageJson FloatArray(const std::vector<float>& values) {
  PageJson array = PageJson::array();
  array.get_ref<PageJson::array_t&>().reserve(values.size());
  for (float v : values) {
    // JSON has no NaN or infinity. A null in the reading's place keeps this array in step with
    // time_ms and leaves a gap in the line.
    if (std::isfinite(v)) {
      array.push_back(v);
    } else {
      array.push_back(nullptr);
    }
  }
  return array;
}

PageJson Peak(int channel, const RidePeak& peak, bool upward, std::string text) {
  return {{"channel", channel},
          {"time_ms", peak.time_ms},
          {"value", peak.reading},
          {"upward", upward},
          {"text", std::move(text)}};
}

// The marked peaks, each channel's as the report's table gives them.
PageJson Peaks(const RideColumn& ride) {
  const RideReport& r = ride.report;
  PageJson peaks = PageJson::array();
  auto add = [&](Channel channel, const RidePeak& peak, bool upward) {
    if (peak.found) {
      peaks.push_back(Peak(channel, peak, upward, PeakText(peak, channel, ride.mph)));
    }
  };
  for (Channel c : kAllChannels) {
    const RidePeak& highest = r.highest[c];
    // A magnitude peak points the way its reading lies.
    add(c, highest, kChannels[c].peaks.kind != ReportPeaks::kMagnitude || highest.reading >= 0);
    if (kChannels[c].peaks.kind == ReportPeaks::kExtremes) add(c, r.lowest[c], false);
  }
  return peaks;
}

// Follows the same rule as the BaseName in ride_page.cpp; the two must agree for a ride to have
// one name in the chart and the table.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CssColor(Color color) {
  // Red is the low byte of a Color, so 0xF5E6D2 becomes "#d2e6f5". The buffer holds exactly the
  // hash sign, six digits and the final zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

PageSeries SeriesForPage(const SampleStore& store, std::int32_t full_limit, std::int32_t columns) {
  const std::int32_t count = store.CountInStore();
  const Sample* slots = store.slots.get();
  // A count equal to the limit is still copied whole, and `columns` of 0 or less turns the
  // reduction off.
  if (count > full_limit && columns > 0) return Reduce(slots, count, columns);
  PageSeries out;
  out.time_ms.reserve(static_cast<std::size_t>(count));
  for (auto& values : out.values) values.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    out.time_ms.push_back(slots[i].time);
    for (Channel c : kAllChannels) out.values[c].push_back(ChannelValue(slots[i], c));
  }
  return out;
}

PageJson RidePageData(const std::vector<AnalysedRide>& rides, const GraphInputs& inputs) {
  const bool mph = rides.front().column.mph;
  PageJson data = PageJson::object();
  data["speed_unit"] = ChannelUnit(kSpeed, mph);
  PageJson channels = PageJson::array();
  for (Channel c : kAllChannels) {
    channels.push_back({{"key", ChannelKey(c)},
                        {"name", SeriesName(c, mph)},
                        {"scale", InG(c) ? kGScale : kSpeedScale}});
  }
  data["channels"] = std::move(channels);
  // The speed axis reads as the speed's series does.
  data["axis_labels"] = {{kGScale, "G"}, {kSpeedScale, SeriesName(kSpeed, mph)}};
  data["airtime_below"] = rides.front().column.report.airtime_below;
  data["airtime_channel"] = ChannelKey(kAirtimeChannel);
  data["airtime_shade"] = CssColor(RideMarksStyle{}.airtime_shade);
  PageJson limits = PageJson::array();
  for (const RideLimit& limit : rides.front().column.report.limits) {
    limits.push_back({{"channel", ChannelKey(limit.channel)},
                      {"upper", limit.upper},
                      {"value", limit.value},
                      {"color", CssColor(inputs.LimitColor(limit.channel))}});
  }
  data["limits"] = std::move(limits);
  PageJson ride_list = PageJson::array();
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const AnalysedRide& ride = rides[k];
    const PageSeries series = SeriesForPage(*ride.store);
    PageJson entry = PageJson::object();
    entry["name"] = BaseName(ride.column.file);
    entry["samples"] = ride.store->CountInStore();
    entry["align_ms"] = ride.align_ms;
    entry["reduced_to_columns"] = series.reduced ? kPageColumns : 0;
    PageJson colors = PageJson::array();
    for (Channel c : kAllChannels) {
      colors.push_back(CssColor(RideShade(inputs.SeriesColor(c), static_cast<int>(k))));
    }
    entry["colors"] = std::move(colors);
    PageJson times = PageJson::array();
    times.get_ref<PageJson::array_t&>().reserve(series.time_ms.size());
    for (std::int32_t t : series.time_ms) times.push_back(t);
    entry["time_ms"] = std::move(times);
    for (Channel c : kAllChannels) entry[ChannelKey(c)] = FloatArray(series.values[c]);
    entry["peaks"] = Peaks(ride.column);
    PageJson airtime = PageJson::array();
    // Only the first ride's airtime goes out; the others carry an empty array, so every entry has
    // the same field.
    if (k == 0) {
      for (const auto& [from, to] : ride.airtime_moments) {
        airtime.push_back({from, to});
      }
    }
    entry["airtime"] = std::move(airtime);
    ride_list.push_back(std::move(entry));
  }
  data["rides"] = std::move(ride_list);
  return data;
}

std::string JsonForScriptElement(const PageJson& data) {
  // The replace handler puts U+FFFD for bytes that are not UTF-8, which a file name may hold; the
  // default handler would throw.
  const std::string json = data.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  for (char c : json) {
    // Outside strings JSON has none of these characters; inside them the escape reads the same.
    switch (c) {
      // A closing script tag inside a string would end the element early, and character references
      // are not decoded there, so HtmlEscape cannot serve. The escaping has to follow the dump,
      // which would otherwise double the backslashes.
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace kestrova
