// kestrova-cli report REC.ksv [more.ksv ...]: the ride report of each recording, side by side.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli_command.h"
#include "file_args.h"
#include "graph/ride_marks.h"
#include "graph/software_canvas.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "ride_page.h"
#include "ride_report_text.h"
#include "stb_image_write.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage =
    "REC.ksv [more.ksv ...] [--kph] [--json] [--airtime-below G] "
    "[--limits MAX1,MIN1,MAX2,MIN2,MAX3,MIN3] [--html OUT.html]";

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

struct ReportOptions {
  std::vector<std::string> files;
  bool mph = true;
  bool json = false;
  std::string html;
  RideReportOptions figures;
};

// Returns an error message, empty when the arguments are good.
std::string ParseOptions(const std::vector<std::string>& args, ReportOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      options.files.push_back(arg);
    } else if (arg == "--kph") {
      options.mph = false;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--airtime-below" || arg == "--limits" || arg == "--html") {
      if (i + 1 >= args.size()) return arg + " needs a value";
      const std::string& value = args[++i];
      if (arg == "--html") {
        options.html = value;
      } else if (arg == "--airtime-below") {
        float& g = options.figures.airtime_below;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), g);
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(g)) {
          return "--airtime-below: not a number of G: " + value;
        }
      } else {
        std::string_view rest = value;
        for (int k = 0; k < kRideLimits; ++k) {
          const std::size_t comma = rest.find(',');
          const std::string_view part = rest.substr(0, comma);
          int tenths = 0;
          const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), tenths);
          if (error != std::errc() || end != part.data() + part.size() || tenths < -100 ||
              tenths > 100 || (comma == std::string_view::npos) != (k == kRideLimits - 1)) {
            return "--limits needs six tenths of a G in -100..100: " + value;
          }
          options.figures.limit_tenths[k] = static_cast<std::int16_t>(tenths);
          rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
      }
    } else {
      return "unknown option " + arg;
    }
  }
  if (options.files.empty()) return "no recording given";
  return {};
}

// The picture of the page: every recording aligned at its start, the whole of the longest in the
// picture's width, vertical, lateral and acceleration shown with the report's limits.
std::vector<std::uint8_t> PagePicture(const ReportOptions& options,
                                      const std::vector<RideColumn>& rides,
                                      const std::vector<std::unique_ptr<SampleStore>>& stores,
                                      GraphInputs& inputs) {
  std::vector<OverlaidRide> overlaid;
  std::int64_t longest = 0;
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const RideReport& r = rides[k].report;
    overlaid.push_back({stores[k].get(), r.first_time_ms, BaseName(rides[k].file)});
    longest = std::max(longest, std::int64_t{r.last_time_ms} - r.first_time_ms);
  }
  inputs.show_acc = true;
  inputs.trackbar1 = TimeScaleToShow(longest);
  for (int k = 0; k < kRideLimits; ++k) inputs.limits[k] = options.figures.limit_tenths[k];
  SoftwareCanvas canvas;
  GraphView view;
  RenderRidePicture(overlaid, rides.front().report, inputs, canvas, view);
  const std::vector<std::uint8_t> rgb = canvas.ToRgb();
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, SoftwareCanvas::kWidth, SoftwareCanvas::kHeight, 3, rgb.data(),
      SoftwareCanvas::kWidth * 3);
  return png;
}

int WritePage(const ReportOptions& options, const std::vector<RideColumn>& rides,
              const std::vector<std::unique_ptr<SampleStore>>& stores) {
  GraphInputs inputs;
  const std::vector<std::uint8_t> png = PagePicture(options, rides, stores, inputs);
  for (const std::string& file : options.files) {
    if (std::filesystem::weakly_canonical(file) ==
        std::filesystem::weakly_canonical(options.html)) {
      std::fprintf(stderr, "kestrova-cli report: %s is one of the recordings\n",
                   options.html.c_str());
      return kExitUsage;
    }
  }
  std::ofstream out(options.html, std::ios::binary | std::ios::trunc);
  out << RidePageHtml(rides, inputs, png);
  out.close();
  if (!out) {
    std::fprintf(stderr, "kestrova-cli report: cannot write %s\n", options.html.c_str());
    return kExitBadInput;
  }
  return kExitOk;
}

int RunReport(const std::vector<std::string>& args) {
  ReportOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) {
    std::fprintf(stderr, "kestrova-cli report: %s\nusage: kestrova-cli report %s\n", error.c_str(),
                 kUsage);
    return kExitUsage;
  }
  std::vector<RideColumn> rides;
  // Without a page one store serves every file: a report reads only the samples its load put in.
  // The page's picture needs every recording at once.
  std::vector<std::unique_ptr<SampleStore>> stores;
  for (const std::string& file : options.files) {
    if (stores.empty() || !options.html.empty()) stores.push_back(std::make_unique<SampleStore>());
    SampleStore& store = *stores.back();
    if (int status = LoadRecordingForCli(file, store); status != kExitOk) return status;
    ComputeDistance(store, options.mph);
    rides.push_back({file, ComputeRideReport(store, options.figures), options.mph});
  }
  if (!options.html.empty()) {
    if (int status = WritePage(options, rides, stores); status != kExitOk) return status;
  }
  return PrintToStdout(options.json ? RideReportJson(rides) : RideReportText(rides));
}

const bool kRegistered = Register(
    {"report", kUsage,
     "a rider's figures for each recording, side by side: duration, top speed, distance, G "
     "peaks, airtime and the time beyond each limit; a reading holds until the next sample",
     RunReport});

}  // namespace
}  // namespace kestrova::cli
