#include "report/recording_page.h"

#include <vector>

#include "report/ride_page.h"
#include "report/ride_report.h"

namespace kestrova {

GraphInputs PageInputs(const PerChannel<ChannelLimits>& limits) {
  GraphInputs inputs = kDefaultGraphInputs;
  inputs.limits = limits;
  return inputs;
}

std::string RecordingPageHtml(const SampleStore& store, const PerChannel<ChannelLimits>& limits,
                              bool mph, std::string_view file_name) {
  RideReportOptions options;
  options.limits = limits;
  const RideColumn column{std::string(file_name.empty() ? kUnsavedRecordingName : file_name),
                          ComputeRideReport(store, options), mph};
  const std::vector<PageRide> rides = {{&column, &store, column.report.first_time_ms, ""}};
  return RidePageHtml(rides, PageInputs(limits));
}

}  // namespace kestrova
