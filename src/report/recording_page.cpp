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
  options.mph = mph;
  RideColumn column{std::string(file_name.empty() ? kUnsavedRecordingName : file_name),
                    ComputeRideReport(store, options), mph};
  column.acceptance = CheckRideAcceptance(store, AcceptanceLimits{});
  const std::vector<PageRide> rides = {{&column, &store, column.report.first_time_ms, ""}};
  return RidePageHtml(rides, PageInputs(limits));
}

bool IsKestrovaRidePage(std::string_view text) {
  constexpr std::string_view kHead =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  constexpr std::string_view kTitle = "\n<title>Ride report: ";
  constexpr std::string_view kFooter = "\n<footer>\n<p>Written by kestrova-cli ";
  constexpr std::string_view kData = "\n<script type=\"application/json\" id=\"ride-data\">";
  return text.starts_with(kHead) && text.find(kTitle) != std::string_view::npos &&
         text.find(kFooter) != std::string_view::npos &&
         text.find(kData) != std::string_view::npos && text.ends_with("</html>\n");
}

}  // namespace kestrova
