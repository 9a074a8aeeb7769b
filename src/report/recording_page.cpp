/*
 * Builds the window's ride pages through MakeRideSet and RidePageHtml, names the pages that
 * compare rides, and recognises a page written earlier. The page of one recording is a comparison
 * with a single ride, so both kinds share one path.
 */
#include "report/recording_page.h"

#include "report/analysed_ride.h"
#include "report/ride_page.h"

namespace kestrova {

namespace {

std::string RideName(std::string_view file_name) {
  return std::string(file_name.empty() ? kUnsavedRecordingName : file_name);
}

}  // namespace

std::string ComparedRidesPageHtml(const std::vector<ComparedRide>& rides,
                                  const PerChannel<ChannelLimits>& limits, bool mph) {
  RideAnalysisOptions options;
  options.mph = mph;
  options.figures.limits = limits;
  std::vector<RideInput> inputs;
  inputs.reserve(rides.size());
  for (const ComparedRide& ride : rides) {
    inputs.push_back({ride.store, RideName(ride.file_name), ride.load_note});
  }
  return RidePageHtml(MakeRideSet(inputs, options), PageWriter::kWindow);
}

std::string RecordingPageHtml(const SampleStore& store, const PerChannel<ChannelLimits>& limits,
                              bool mph, std::string_view file_name) {
  // A list of one ride makes MakeRideSet skip the line-up.
  return ComparedRidesPageHtml({{&store, std::string(file_name), ""}}, limits, mph);
}

std::string ComparedPageName(const std::vector<std::string>& file_names) {
  std::string name;
  for (std::size_t k = 0; k < file_names.size() && k < kMaxNamedRides; ++k) {
    const std::string ride = RideName(file_names[k]);
    const std::size_t dot = ride.find_last_of('.');
    if (k > 0) name += " + ";
    // Only the last extension goes: "a.b.csv" becomes "a.b". A name whose only dot comes first is
    // kept whole, as its stem would be empty.
    name += dot == std::string::npos || dot == 0 ? ride : ride.substr(0, dot);
  }
  if (file_names.size() > kMaxNamedRides) {
    name += " + " + std::to_string(file_names.size() - kMaxNamedRides) + " more";
  }
  return name + " compared";
}

bool IsKestrovaRidePage(std::string_view text) {
  constexpr std::string_view kHead =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  constexpr std::string_view kTitle = "\n<title>Ride report: ";
  constexpr std::string_view kFooter = "\n<footer>\n<p>Written by kestrova-cli ";
  constexpr std::string_view kData = "\n<script type=\"application/json\" id=\"ride-data\">";
  // The head and the end are matched in place, so a page cut short is not recognised; the other
  // marks may stand anywhere between. These strings must stay in step with what the page writer
  // puts out, or its own pages are no longer recognised.
  return text.starts_with(kHead) && text.find(kTitle) != std::string_view::npos &&
         text.find(kFooter) != std::string_view::npos &&
         text.find(kData) != std::string_view::npos && text.ends_with("</html>\n");
}

}  // namespace kestrova
