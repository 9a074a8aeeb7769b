// kestrova-cli report REC.ksv [more.ksv ...]: the ride report of each recording, side by side.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli_command.h"
#include "file_args.h"
#include "load_recording.h"
#include "recording/store_ops.h"
#include "ride_report_text.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage =
    "REC.ksv [more.ksv ...] [--kph] [--json] [--airtime-below G] "
    "[--limits MAX1,MIN1,MAX2,MIN2,MAX3,MIN3]";

struct ReportOptions {
  std::vector<std::string> files;
  bool mph = true;
  bool json = false;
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
    } else if (arg == "--airtime-below" || arg == "--limits") {
      if (i + 1 >= args.size()) return arg + " needs a value";
      const std::string& value = args[++i];
      if (arg == "--airtime-below") {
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

int RunReport(const std::vector<std::string>& args) {
  ReportOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) {
    std::fprintf(stderr, "kestrova-cli report: %s\nusage: kestrova-cli report %s\n", error.c_str(),
                 kUsage);
    return kExitUsage;
  }
  std::vector<RideColumn> rides;
  // One store serves every file: a report reads only the samples its load put in.
  auto store = std::make_unique<SampleStore>();
  for (const std::string& file : options.files) {
    if (int status = LoadRecordingForCli(file, *store); status != kExitOk) return status;
    ComputeDistance(*store, options.mph);
    rides.push_back({file, ComputeRideReport(*store, options.figures), options.mph});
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
