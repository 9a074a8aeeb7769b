// kestrova-cli report REC.ksv [more.ksv ...]: the ride report of each recording, side by side,
// as text, JSON or a self-contained HTML page.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "align_option.h"
#include "cli_command.h"
#include "limit_option.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "report/recording_page.h"
#include "report/recording_summary.h"
#include "report/ride_page.h"
#include "report/ride_report_text.h"
#include "report_json.h"
#include "text/format.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

const OptionSpec kJsonOption = {
    "--json", "",
    "print a JSON array with one object per recording, numbers as numbers, times in seconds"};
const OptionSpec kAirtimeBelowOption = {
    "--airtime-below", "G",
    "the airtime threshold in G: vertical G strictly below it is airtime (default " +
        FloatText(RideReportOptions{}.airtime_below) + ")"};
const OptionSpec kHtmlOption = {
    "--html", "OUT.html",
    "also write one self-contained page (no network, no other file) that any current browser "
    "opens: the rides as a chart to explore (zoom into a time range, read every channel of every "
    "ride under the cursor, hide a channel), with the first recording's airtime shaded, the peaks "
    "marked and the limit lines, and the figures as a table. Up to 200000 samples a ride the page "
    "carries every sample, beyond that the lowest and highest reading of each of 50000 spans of "
    "time. OUT.html may not be one of the recordings"};

// The top readings, which stand among the first figures: "top speed, ", each after `article`.
std::string TopFigures(std::string_view article) {
  std::string text;
  for (Channel c : kAllChannels) {
    if (kChannels[c].peaks.kind == ReportPeaks::kTop) {
      text += std::string(article) + "top " + ChannelNoun(c) + ", ";
    }
  }
  return text;
}

// The other peaks, which follow the distance: "the highest and lowest vertical G, ...".
std::string PeakFigures() {
  std::string text;
  for (Channel c : kAllChannels) {
    if (kChannels[c].peaks.kind == ReportPeaks::kExtremes) {
      text += "the highest and lowest " + ChannelNoun(c) + ", ";
    }
    if (kChannels[c].peaks.kind == ReportPeaks::kMagnitude) {
      text += "the peak " + ChannelNoun(c) +
              " (its absolute value, with the side as the sign of the reading), ";
    }
  }
  return text;
}

constexpr bool NamedBySide(const ChannelInfo& info) {
  return info.peaks.kind == ReportPeaks::kExtremes;
}
static_assert(AllInG(NamedBySide), "the help names the sides of 0 G");

// "A highest or lowest reading is named a peak on its side of 0 G (peak positive or negative
// vertical G, peak forward or backward G) ...".
std::string SidePeaksText() {
  std::vector<std::string> peaks, names;
  for (Channel c : kAllChannels) {
    const ChannelInfo& info = kChannels[c];
    if (!NamedBySide(info)) continue;
    peaks.push_back(SidePeakName(
        c, std::string(info.peaks.above_zero) + " or " + std::string(info.peaks.below_zero)));
    names.emplace_back(info.name);
  }
  return "A highest or lowest reading is named a peak on its side of 0 G (" +
         JoinTexts(peaks, ", ", [](const std::string& peak) { return peak; }) +
         ") when it lies there in every recording; otherwise it is the highest or lowest " +
         WordList(names, "or") + " G.";
}

const std::string kSummary = "a rider's figures for each recording, side by side: duration, " +
                             TopFigures("") +
                             "distance, G peaks, airtime and the time beyond each limit";
const std::string kDetails =
    "Prints, for each recording in a column of its own, the duration, " + TopFigures("the ") +
    "the estimated distance, " + PeakFigures() +
    "the airtime (the total time with vertical G below the threshold, the number of airtime "
    "moments and the longest one), and for each of the " +
    CountWord(kRideLimits) +
    " limits the total time beyond it and its longest stretch; each figure with the time it "
    "happened, in seconds since the recording started.\n"
    "A sample's reading holds until the next sample: it lasts from its time to the next "
    "sample's time, so every duration is a sum of sample intervals and the last sample "
    "lasts nothing. An interval whose time goes backwards counts as 0 and is reported. An "
    "airtime moment is a run of consecutive samples below the threshold. A peak's time is "
    "that of the first sample that reaches it. Readings that are not numbers (NaN, "
    "infinities) are counted as unreadable and are never a peak, airtime or beyond a "
    "limit; a figure with no readable sample shows as - (null in JSON).\n" +
    SidePeaksText();

const CommandSyntax kSyntax = {
    .name = "report",
    .operands = "REC.ksv [more.ksv ...]",
    .min_operands = 1,
    .max_operands = kNoOperandLimit,
    .summary = kSummary,
    .details = kDetails,
    .options = {&kKphOption, &kJsonOption, &kAirtimeBelowOption, &kLimitsOption, &kHtmlOption,
                &kAlignAtOption},
    .examples = {"kestrova-cli report ride.ksv",
                 "kestrova-cli report monday.ksv tuesday.ksv --kph --airtime-below 0.2",
                 "kestrova-cli report ride.ksv --json --limits 45,-15,15,-15,20,-20",
                 "kestrova-cli report monday.ksv tuesday.ksv --html rides.html",
                 // One example, split only for the line's length.
                 // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                 "kestrova-cli report monday.ksv tuesday.ksv --html rides.html --align-at "
                 "12000,11500"},
};

struct ReportOptions {
  bool mph = true;
  RideReportOptions figures;
  std::vector<std::int32_t> align_at;  // the page's moments that line up; empty: the starts
};

std::optional<int> ReadOptions(const ParsedArgs& args, ReportOptions& options) {
  options.mph = SpeedsInMph(args);
  if (const std::string* text = args.Value(kAirtimeBelowOption)) {
    float& below = options.figures.airtime_below;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), below);
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(below)) {
      return UsageError(kSyntax,
                        FormatText("--airtime-below takes a number of G, not '%s'", {*text}));
    }
  }
  if (auto status = ReadLimitsOption(kSyntax, args, options.figures.limits)) return status;
  if (auto status = ReadAlignAtOption(kSyntax, args, options.align_at)) return status;
  if (!options.align_at.empty() && !args.Has(kHtmlOption)) {
    return UsageError(kSyntax, "--align-at lines up the rides of the page: give --html too");
  }
  return std::nullopt;
}

int RunReport(const ParsedArgs& parsed) {
  ReportOptions options;
  if (auto status = ReadOptions(parsed, options)) return *status;
  const std::string* html = parsed.Value(kHtmlOption);

  std::vector<RideColumn> rides;
  // Without a page one store serves every file: a report reads only the samples its load put in.
  // The page's chart needs every recording at once.
  std::vector<std::unique_ptr<SampleStore>> stores;
  std::vector<std::string> load_notes;
  for (const std::string& file : parsed.operands) {
    if (stores.empty() || html != nullptr) stores.push_back(std::make_unique<SampleStore>());
    SampleStore& store = *stores.back();
    LoadResult loaded;
    if (int status = LoadRecordingForCli(kSyntax.name, file, store, &loaded); status != kExitOk) {
      return status;
    }
    store.count = SamplesHeld(loaded);  // the figures come from the samples the file held
    load_notes.push_back(loaded.outcome == LoadOutcome::kShort ? DescribeLoad(loaded) : "");
    ComputeDistance(store, options.mph);
    rides.push_back({file, ComputeRideReport(store, options.figures), options.mph});
  }
  if (html != nullptr) {
    std::vector<PageRide> page_rides;
    for (std::size_t k = 0; k < rides.size(); ++k) {
      const SampleStore& store = *stores[k];
      page_rides.push_back(
          {&rides[k], &store,
           options.align_at.empty() ? rides[k].report.first_time_ms : options.align_at[k],
           load_notes[k]});
    }
    const int status = WriteOutput(kSyntax.name, *html, parsed.operands, [&](AtomicFile& out) {
      out.Write(RidePageHtml(page_rides, PageInputs(options.figures.limits)));
      return kExitOk;
    });
    if (status != kExitOk) return status;
  }
  return PrintToStdout(parsed.Has(kJsonOption) ? RideReportJson(rides) : RideReportText(rides));
}

const bool kRegistered = Register({&kSyntax, RunReport});

}  // namespace
}  // namespace kestrova::cli
