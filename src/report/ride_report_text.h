#pragma once
// The ride report as text: a table with one column per recording, so that two versions of a ride
// read side by side, and the texts of its figures (seconds, peaks, the channels' names).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/ride_acceptance.h"
#include "report/ride_report.h"
#include "report/ride_verdict.h"

namespace kestrova {

struct RideColumn {
  RideColumn(std::string file_name, const RideReport& figures, bool in_mph)
      : file(std::move(file_name)), report(figures), mph(in_mph) {}

  std::string file;
  RideReport report;
  bool mph = true;  // speeds in mph and the distance in feet, or km/h and metres
  std::optional<RideAcceptance> acceptance;  // the acceptance check, when it was made
  std::optional<RideLineUp> line_up;         // how it lines up with the report's other rides
  std::optional<RideVerdict> verdict;        // from the acceptance check, when it was made
};

// Seconds for a count of milliseconds, exact: "1.250", "-0.040" (always three decimals).
std::string SecondsText(std::int64_t ms);

// A peak of `channel` as a cell of the report: "4.5 G at 12.345 s", a magnitude peak with its
// side ("1.4 G (negative) at 1.700 s"), or "-" when no sample was readable. `mph` gives the unit
// of the speeds.
std::string PeakText(const RidePeak& peak, Channel channel, bool mph);
// The side of a magnitude peak, the sign of its reading ("negative", "positive"); nullptr for a
// peak of 0 or none.
const char* PeakSide(const RidePeak& peak);

// How the report names a channel's figures, from kChannels: the channel with its unit ("vertical
// G", "speed"), and a peak on a side of 0 ("peak positive vertical G", "peak forward G"; `side` may
// also be "forward or backward").
std::string ChannelNoun(Channel channel);
std::string SidePeakName(Channel channel, std::string_view side);
// What airtime is at the threshold `below`: "vertical below 0.2 G".
std::string AirtimeCondition(float below, bool mph);

// One line per figure, with its unit and the time it happened; one column per ride. With an
// acceptance check, the line that says where its limits come from follows the table.
std::string RideReportText(const std::vector<RideColumn>& rides);

// The rows of RideReportText as label and one cell per ride (also the HTML page's table).
struct RideRow {
  // A detail row belongs to the figure above it (the text indents it); the recording row names
  // the rides (the page heads its columns with them instead); the verdict row is each ride's
  // verdict (the page shows it under its title).
  enum class Kind { kFigure, kDetail, kRecording, kVerdict };
  std::string label;
  std::vector<std::string> cells;
  Kind kind = Kind::kFigure;
};
std::vector<RideRow> RideReportRows(const std::vector<RideColumn>& rides);

}  // namespace kestrova
