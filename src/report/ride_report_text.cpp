/*
 * Lays the figures of one or more rides out as rows of a label and cells, then pads those rows
 * into a plain text table. RideReportRows decides which rows appear and in what order;
 * RideReportText measures and joins them. Some rows depend on the rides together: they appear only
 * if a ride has something to show, or take a label that must hold for every ride. The airtime and
 * limit labels come from the first ride alone, so the rides need the same threshold and limits for
 * those labels to be true of each column.
 */
#include "report/ride_report_text.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "report/acceptance_rows.h"
#include "report/recording_summary.h"
#include "text/format.h"

namespace kestrova {
namespace {

constexpr const char* kNotFound = "-";  // a figure with no readable sample

std::string Seconds(std::int64_t ms) {
  return SecondsText(ms) + " s";
}

std::string LongestCell(const RideStretches& s) {
  // The number of runs decides, not the length: a run made of the last sample alone lasts 0 ms and
  // still has a start to show.
  if (s.runs == 0) return kNotFound;
  return Seconds(s.longest_ms) + " from " + Seconds(s.longest_start_ms);
}

// A highest or lowest reading is a peak on its side of 0 ("peak negative vertical G") only when
// it lies there: a ride whose vertical G never went below 0 G has a lowest vertical G, not a
// negative peak. One label serves a row of several rides, so the peak's name stands only when it
// is true of every ride.
std::string ExtremeLabel(const std::vector<RideColumn>& rides, Channel channel, bool highest) {
  const bool every_ride_beyond_zero =
      !rides.empty() && std::all_of(rides.begin(), rides.end(), [&](const RideColumn& ride) {
        const RidePeak& peak = highest ? ride.report.highest[channel] : ride.report.lowest[channel];
        return peak.found && (highest ? peak.value > 0 : peak.value < 0);
      });
  const ChannelPeaks& peaks = kChannels[channel].peaks;
  if (every_ride_beyond_zero) {
    return SidePeakName(channel, highest ? peaks.above_zero : peaks.below_zero);
  }
  return (highest ? "highest " : "lowest ") + ChannelNoun(channel);
}

std::string LimitLabel(const RideLimit& limit) {
  const ChannelInfo& info = kChannels[limit.channel];
  return std::string(info.name) + (limit.upper ? " above " : " below ") + FloatText(limit.value) +
         " " + std::string(info.unit);
}

}  // namespace

const char* PeakSide(const RidePeak& peak) {
  if (!peak.found || peak.value == 0) return nullptr;
  // The sign comes from the reading, because the value of a magnitude peak is absolute.
  return peak.reading < 0 ? "negative" : "positive";
}

std::string PeakText(const RidePeak& peak, Channel channel, bool mph) {
  if (!peak.found) return kNotFound;
  const char* side =
      kChannels[channel].peaks.kind == ReportPeaks::kMagnitude ? PeakSide(peak) : nullptr;
  return FloatText(peak.value) + " " + std::string(ChannelUnit(channel, mph)) +
         (side ? std::string(" (") + side + ")" : "") + " at " + Seconds(peak.time_ms);
}

std::string ChannelNoun(Channel channel) {
  const ChannelInfo& info = kChannels[channel];
  // A channel with an empty unit gives its bare name, without a trailing space.
  return std::string(info.name) + (info.unit.empty() ? "" : " " + std::string(info.unit));
}

std::string SidePeakName(Channel channel, std::string_view side) {
  const ChannelInfo& info = kChannels[channel];
  return "peak " + std::string(side) + (info.peaks.with_name ? " " + std::string(info.name) : "") +
         (info.unit.empty() ? "" : " " + std::string(info.unit));
}

std::string AirtimeCondition(float below, bool mph) {
  return FormatText("%s below %s %s", {kChannels[kAirtimeChannel].name, FloatText(below),
                                       ChannelUnit(kAirtimeChannel, mph)});
}

std::string SecondsText(std::int64_t ms) {
  // The sign is written apart from the digits because whole seconds lose it: -40 / 1000 is 0. For
  // -40 the parts are "-", "0", "." and "40" padded to "040", giving "-0.040".
  const std::int64_t magnitude = ms < 0 ? -ms : ms;
  const std::string fraction = std::to_string(magnitude % 1000);
  std::string text = ms < 0 ? "-" : "";
  text += std::to_string(magnitude / 1000);
  text += '.';
  // The remainder has one to three digits, so the count of zeros cannot wrap below 0.
  text.append(3 - fraction.size(), '0');
  text += fraction;
  return text;
}

std::vector<RideRow> RideReportRows(const std::vector<RideColumn>& rides) {
  std::vector<RideRow> rows;
  // Calls `cell` once per ride, in the order of the rides, so that cell number c of a row belongs
  // to ride number c. The table's column widths rely on this.
  auto add_row = [&](RideRow::Kind kind, std::string label, auto cell) {
    RideRow row{std::move(label), {}, kind};
    for (const RideColumn& ride : rides) row.cells.push_back(cell(ride, ride.report));
    rows.push_back(std::move(row));
  };
  auto add = [&](const std::string& label, auto cell) {
    add_row(RideRow::Kind::kFigure, label, cell);
  };
  auto add_detail = [&](const std::string& label, auto cell) {
    add_row(RideRow::Kind::kDetail, label, cell);
  };
  using C = const RideColumn&;
  using R = const RideReport&;
  add_row(RideRow::Kind::kRecording, "recording", [](C c, R) { return c.file; });
  // One judged ride is enough for the row; the rides without a verdict then show "-".
  if (std::any_of(rides.begin(), rides.end(), [](C c) { return c.verdict.has_value(); })) {
    add_row(RideRow::Kind::kVerdict, "verdict",
            [](C c, R) { return c.verdict ? c.verdict->text : std::string(kNotFound); });
  }
  add("samples", [](C, R r) { return std::to_string(r.samples); });
  add("duration", [](C, R r) { return Seconds(r.duration_ms); });
  const bool any_holds = std::any_of(rides.begin(), rides.end(),
                                     [](const RideColumn& c) { return c.report.holds > 0; });
  if (any_holds) {
    add("holds and gaps", [](C, R r) {
      return r.holds == 0 ? std::string("0")
                          : std::to_string(r.holds) + " (" + Seconds(r.held_ms) + " in all)";
    });
  }
  // The member pointer chooses between the highest and lowest peaks of each ride's own report, so
  // one helper serves both.
  auto add_peak = [&](const std::string& label, Channel channel,
                      PerChannel<RidePeak> RideReport::*peaks) {
    add(label,
        [channel, peaks](C c, R r) { return PeakText((r.*peaks)[channel], channel, c.mph); });
  };
  // The top readings stand among the first figures, the other peaks after the distance.
  for (Channel c : kAllChannels) {
    if (kChannels[c].peaks.kind == ReportPeaks::kTop) {
      add_peak("top " + ChannelNoun(c), c, &RideReport::highest);
    }
  }
  add("estimated distance", [](C c, R r) {
    if (!r.distance_found) return std::string(kNotFound);
    // The unit stands in the cell and not in the label, so rides in feet and in metres can share
    // the row.
    return FormatText("%.1f %s", {r.distance, DistanceUnit(c.mph)});
  });
  for (Channel c : kAllChannels) {
    switch (kChannels[c].peaks.kind) {
      case ReportPeaks::kTop:
        break;
      case ReportPeaks::kExtremes:
        add_peak(ExtremeLabel(rides, c, true), c, &RideReport::highest);
        add_peak(ExtremeLabel(rides, c, false), c, &RideReport::lowest);
        break;
      case ReportPeaks::kMagnitude:
        add_peak("peak " + ChannelNoun(c), c, &RideReport::highest);
        break;
    }
  }
  // Guards front(), which must not be called on an empty list.
  if (!rides.empty()) {
    const RideColumn& lead = rides.front();
    add("airtime (" + AirtimeCondition(lead.report.airtime_below, lead.mph) + ")",
        [](C, R r) { return Seconds(r.airtime.total_ms); });
    add_detail("airtime moments", [](C, R r) { return std::to_string(r.airtime.runs); });
    add_detail("longest airtime", [](C, R r) { return LongestCell(r.airtime); });
    // Index k means the same channel and side in every report, because ComputeRideReport fills the
    // limits in one fixed order.
    for (int k = 0; k < kRideLimits; ++k) {
      add(LimitLabel(rides.front().report.limits[k]),
          [k](C, R r) { return Seconds(r.limits[k].beyond.total_ms); });
      add_detail("longest", [k](C, R r) { return LongestCell(r.limits[k].beyond); });
    }
  }
  add("unreadable values", [](C, R r) { return std::to_string(r.UnreadableTotal()); });
  const bool any_backwards = std::any_of(
      rides.begin(), rides.end(), [](const RideColumn& c) { return c.report.backward_steps > 0; });
  if (any_backwards) {
    add("times going backwards", [](C, R r) { return std::to_string(r.backward_steps); });
  }
  // `more` is a copy of each list, as the elements of a braced list are const; its rows can
  // therefore be moved out.
  for (std::vector<RideRow> more : {LineUpRows(rides), AcceptanceRows(rides)}) {
    std::move(more.begin(), more.end(), std::back_inserter(rows));
  }
  return rows;
}

std::string RideReportText(const std::vector<RideColumn>& rides) {
  const std::vector<RideRow> rows = RideReportRows(rides);
  std::size_t label_width = 0;
  std::vector<std::size_t> widths(rides.size(), 0);
  // Used for measuring and for writing alike, so the indent of a detail row is counted in the
  // label column's width.
  const auto label_of = [](const RideRow& row) {
    return (row.kind == RideRow::Kind::kDetail ? "  " : "") + row.label;
  };
  for (const RideRow& row : rows) {
    label_width = std::max(label_width, label_of(row).size());
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      // `widths` has one entry per ride, so no row may hold more cells than there are rides.
      widths[c] = std::max(widths[c], row.cells[c].size());
    }
  }
  std::string text;
  for (const RideRow& row : rows) {
    std::string line = label_of(row);
    line.resize(label_width, ' ');
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      line += "   " + row.cells[c];
      // Pads to the column's width, at least the cell's own size, so the line never shrinks:
      // "1.250 s" in a column of 8 gets one space. The last cell is left unpadded, to avoid
      // trailing spaces.
      if (c + 1 < row.cells.size()) line.resize(line.size() + widths[c] - row.cells[c].size(), ' ');
    }
    text += line + "\n";
  }
  const bool checked = std::any_of(rides.begin(), rides.end(),
                                   [](const RideColumn& c) { return c.acceptance.has_value(); });
  // One checked ride is enough to add these lines, which stand once below the table and not per
  // column.
  if (checked) {
    text += "acceptance: " + std::string(kLimitsSourceLine) + "\n";
    text += "acceptance events: " + std::string(kAcceptanceEventMeaning) + "\n";
  }
  return text;
}

}  // namespace kestrova
