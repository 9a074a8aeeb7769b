#pragma once
// The JSON outputs of the report and the summary: `report --json` prints a JSON array with one
// object per recording, `info --json` one object.

#include <string>
#include <vector>

#include "report/recording_summary.h"
#include "report/ride_report_text.h"

namespace kestrova::cli {

// One object per ride; numbers as numbers, null for a figure with no readable sample.
std::string RideReportJson(const std::vector<RideColumn>& rides);

// The summary's facts as one object.
std::string SummaryJson(const RecordingSummary& summary);

}  // namespace kestrova::cli
