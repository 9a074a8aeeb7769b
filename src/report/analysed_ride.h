#pragma once
// A ride analysed once: everything the report's outputs (the text, the JSON, the page, the
// window's page) read of a recording, worked out in one place, and the rides of one report lined
// up with the first. The outputs only read these; none scans a store again for what is here.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recording/sample_store.h"
#include "report/ride_acceptance.h"
#include "report/ride_report.h"
#include "report/ride_report_text.h"

namespace kestrova {

// What a report is asked for: the speed unit, the figures' options, the acceptance curves.
struct RideAnalysisOptions {
  bool mph = true;  // the unit the store's distance series was computed in
  RideReportOptions figures;
  AcceptanceLimits acceptance;
};

struct AnalysedRide {
  const SampleStore* store = nullptr;  // its samples: slots 0 .. count - 1
  bool may_be_compacted = false;       // MayBeCompacted, which tells holds from held values
  std::vector<RidingStretch> stretches;
  std::vector<std::pair<std::int32_t, std::int32_t>> airtime_moments;  // AirtimeMoments
  RideColumn column;          // its name, figures, acceptance and line-up
  std::int32_t align_ms = 0;  // the moment that lines up with the other rides'
  std::string load_note;      // what reading its file found when it was not whole, else ""
};

// The analysis of one ride named `name` (its file's name); the store's distance series must have
// been computed in `options.mph`'s unit, and the store must outlive the result.
AnalysedRide AnalyseRide(const SampleStore& store, std::string name,
                         const RideAnalysisOptions& options, std::string load_note = "");

// A ride to put in a report.
struct RideInput {
  const SampleStore* store = nullptr;
  std::string name;
  std::string load_note;
};

// The rides of one report, the first one leading.
struct RideSet {
  RideAnalysisOptions options;
  std::vector<AnalysedRide> rides;

  std::vector<RideColumn> Columns() const;
};

// Each ride analysed and, with several, lined up with the first (LineUpRides): at `align_at`
// (one time per ride) when given, else by speed.
RideSet MakeRideSet(const std::vector<RideInput>& inputs, const RideAnalysisOptions& options,
                    const std::vector<std::int32_t>& align_at = {});

}  // namespace kestrova
