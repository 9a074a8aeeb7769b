#include "report/recording_page.h"

#include "report/analysed_ride.h"
#include "report/ride_page.h"

namespace kestrova {

std::string RecordingPageHtml(const SampleStore& store, const PerChannel<ChannelLimits>& limits,
                              bool mph, std::string_view file_name) {
  RideAnalysisOptions options;
  options.mph = mph;
  options.figures.limits = limits;
  const std::string name(file_name.empty() ? kUnsavedRecordingName : file_name);
  return RidePageHtml(MakeRideSet({{&store, name, ""}}, options), PageWriter::kWindow);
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
