// kestrova-cli report REC.ksv [more.ksv ...]: the ride report of each recording, side by side,
// as text, JSON or a self-contained HTML page.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "graph/ride_marks.h"
#include "graph/software_canvas.h"
#include "limit_option.h"
#include "load_recording.h"
#include "output_file.h"
#include "plot_annotation.h"
#include "png_image.h"
#include "recording/store_ops.h"
#include "ride_page.h"
#include "ride_report_text.h"
#include "text/format.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

const CommandSyntax kSyntax = {
    .name = "report",
    .operands = "REC.ksv [more.ksv ...]",
    .min_operands = 1,
    .max_operands = kMaxSamples,
    .summary =
        "a rider's figures for each recording, side by side: duration, top speed, "
        "distance, G peaks, airtime and the time beyond each limit",
    .details =
        "Prints, for each recording in a column of its own, the duration, the top speed, the "
        "estimated distance, the peak positive and negative vertical G, the peak lateral G "
        "(its absolute value, with the side as the sign of the reading), the peak forward and "
        "backward G, the airtime (the total time with vertical G below the threshold, the "
        "number of airtime moments and the longest one), and for each of the six limits the "
        "total time beyond it and its longest stretch; each figure with the time it happened, "
        "in seconds since the recording started.\n"
        "A sample's reading holds until the next sample: it lasts from its time to the next "
        "sample's time, so every duration is a sum of sample intervals and the last sample "
        "lasts nothing. An interval whose time goes backwards counts as 0 and is reported. An "
        "airtime moment is a run of consecutive samples below the threshold. A peak's time is "
        "that of the first sample that reaches it. Readings that are not numbers (NaN, "
        "infinities) are counted as unreadable and are never a peak, airtime or beyond a "
        "limit; a figure with no readable sample shows as - (null in JSON).",
    .options =
        {
            kKphOption,
            {"--json", "",
             "print a JSON array with one object per recording, numbers as numbers, times in "
             "seconds"},
            {"--airtime-below", "G",
             "the airtime threshold in G: vertical G strictly below it is airtime (default 0)"},
            kLimitsOption,
            {"--html", "OUT.html",
             "also write one self-contained page (no network, no other file): the figures as a "
             "table and the rides' picture, aligned at their starts, with the first "
             "recording's airtime shaded and its peaks marked. OUT.html may not be one of the "
             "recordings"},
        },
    .examples = {"kestrova-cli report ride.ksv",
                 "kestrova-cli report monday.ksv tuesday.ksv --kph --airtime-below 0.2",
                 "kestrova-cli report ride.ksv --json --limits 45,-15,15,-15,20,-20",
                 "kestrova-cli report monday.ksv tuesday.ksv --html rides.html"},
};

struct ReportOptions {
  bool mph = true;
  RideReportOptions figures;
};

std::optional<int> ReadOptions(const ParsedArgs& args, ReportOptions& options) {
  options.mph = !args.Has("--kph");
  if (const std::string* text = args.Value("--airtime-below")) {
    float& below = options.figures.airtime_below;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), below);
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(below)) {
      return UsageError(kSyntax,
                        FormatText("--airtime-below takes a number of G, not '%s'", {*text}));
    }
  }
  if (auto status = ReadLimitsOption(kSyntax, args, options.figures.limits)) return status;
  return std::nullopt;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The page's picture: every recording aligned at its start, the whole of the longest across the
// width, vertical, lateral and acceleration shown with the report's limits, annotated with the
// channels, the limits and a time axis.
SoftwareCanvas PagePicture(const std::vector<RideColumn>& rides,
                           const std::vector<std::unique_ptr<SampleStore>>& stores,
                           const ReportOptions& options, GraphInputs& inputs) {
  std::vector<OverlaidRide> overlaid;
  std::int64_t longest = 0;
  std::string names;
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const RideReport& r = rides[k].report;
    overlaid.push_back({stores[k].get(), r.first_time_ms, BaseName(rides[k].file)});
    longest = std::max(longest, std::int64_t{r.last_time_ms} - r.first_time_ms);
    if (k > 0) names += ", ";
    names += BaseName(rides[k].file);
  }
  inputs.shown[kAcceleration] = true;
  inputs.limits = options.figures.limits;
  GraphFrame frame;
  if (longest > 0)
    frame.time_scale = static_cast<float>(frame.width / static_cast<double>(longest));
  SoftwareCanvas canvas(frame.width, frame.height);
  GraphView view;
  RenderRidePicture(overlaid, rides.front().report, inputs, canvas, view, frame);
  return AnnotatePlot(canvas, {names, inputs, view, options.mph});
}

int RunReport(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (auto status = ParseArgs(kSyntax, args, parsed)) return *status;
  ReportOptions options;
  if (auto status = ReadOptions(parsed, options)) return *status;
  const std::string* html = parsed.Value("--html");

  std::vector<RideColumn> rides;
  // Without a page one store serves every file: a report reads only the samples its load put in.
  // The page's picture needs every recording at once.
  std::vector<std::unique_ptr<SampleStore>> stores;
  for (const std::string& file : parsed.operands) {
    if (stores.empty() || html != nullptr) stores.push_back(std::make_unique<SampleStore>());
    SampleStore& store = *stores.back();
    LoadResult loaded;
    if (int status = LoadRecordingForCli(kSyntax.name, file, store, &loaded); status != kExitOk) {
      return status;
    }
    store.count = SamplesHeld(loaded);  // the figures come from the samples the file held
    ComputeDistance(store, options.mph);
    rides.push_back({file, ComputeRideReport(store, options.figures), options.mph});
  }
  if (html != nullptr) {
    const int status = WriteOutput(kSyntax.name, *html, parsed.operands, [&](OutputFile& out) {
      GraphInputs inputs;
      const SoftwareCanvas picture = PagePicture(rides, stores, options, inputs);
      const std::vector<std::uint8_t> png = EncodePng(picture);
      if (png.empty()) {
        std::fprintf(stderr, "kestrova-cli report: the PNG encoder failed\n");
        return kExitBadInput;
      }
      out.Write(RidePageHtml(rides, inputs, png, picture.width(), picture.height()));
      return kExitOk;
    });
    if (status != kExitOk) return status;
  }
  return PrintToStdout(parsed.Has("--json") ? RideReportJson(rides) : RideReportText(rides));
}

const bool kRegistered = Register({&kSyntax, RunReport});

}  // namespace
}  // namespace kestrova::cli
