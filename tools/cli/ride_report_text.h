#pragma once
// How `kestrova-cli report` prints ride reports: a table with one column per recording, so that
// two versions of a ride read side by side, or a JSON array with one object per recording.

#include <string>
#include <vector>

#include "graph/ride_report.h"

namespace kestrova::cli {

struct RideColumn {
  std::string file;
  RideReport report;
  bool mph = true;  // speeds in mph and the distance in feet, or km/h and metres
};

// Seconds for a count of milliseconds, exact: "1.250", "-0.040" (always three decimals).
std::string SecondsText(std::int64_t ms);

// The unit of the stored speeds: "mph" or "km/h".
const char* SpeedUnit(bool mph);

// A peak as a cell of the report: "4.5 G at 12.345 s", or "-" when no sample was readable.
std::string PeakText(const RidePeak& peak, const char* unit);
// The lateral peak with its side: "1.4 G (negative) at 1.700 s".
std::string LateralPeakText(const RidePeak& peak);

// One line per figure, with its unit and the time it happened; one column per ride.
std::string RideReportText(const std::vector<RideColumn>& rides);

// The rows of RideReportText as label and one cell per ride (also the HTML page's table).
struct RideRow {
  std::string label;
  std::vector<std::string> cells;
};
std::vector<RideRow> RideReportRows(const std::vector<RideColumn>& rides);

// A JSON array with one object per ride; numbers as numbers, null for a figure with no readable
// sample.
std::string RideReportJson(const std::vector<RideColumn>& rides);

}  // namespace kestrova::cli
