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
#include "curve_option.h"
#include "limit_option.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "report/analysed_ride.h"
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
// The default in the help is read from a default-constructed RideReportOptions, so a changed
// default reaches this text by itself.
const OptionSpec kAirtimeBelowOption = {
    "--airtime-below", "G",
    "the airtime threshold in G: vertical G strictly below it is airtime (default " +
        FloatText(RideReportOptions{}.airtime_below) + ")"};
// The sample and span counts are plain words in this text: a change to how the page thins its
// samples has to be repeated here by hand.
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
  // Each entry brings its own trailing comma and space, so the callers put the next item straight
  // after the call, and the sentence still reads when no channel has a top reading.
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
  // A channel has one peak kind, so at most one of the two tests below adds text for it. Channels
  // of kind kTop add nothing here because TopFigures names them. The trailing comma is needed as
  // in TopFigures: kDetails goes on with "the airtime".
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

// It is constexpr so that the static_assert below can apply at compile time the same test that
// SidePeaksText applies when it picks its channels.
constexpr bool NamedBySide(const ChannelInfo& info) {
  return info.peaks.kind == ReportPeaks::kExtremes;
}
// SidePeaksText writes "0 G" and "G." as fixed words. A channel in another unit that was given the
// kind kExtremes would make that sentence wrong, so it stops the build instead.
static_assert(AllInG(NamedBySide), "the help names the sides of 0 G");

// "A highest or lowest reading is named a peak on its side of 0 G (peak positive or negative
// vertical G, peak forward or backward G) ...".
std::string SidePeaksText() {
  // Both lists gain one entry for each channel that passes NamedBySide, in channel order, so the
  // sentence lists the peaks and the plain names in the same order.
  std::vector<std::string> peaks, names;
  for (Channel c : kAllChannels) {
    const ChannelInfo& info = kChannels[c];
    if (!NamedBySide(info)) continue;
    // Both side words go in as one side, such as "positive or negative", which gives one phrase
    // for the channel instead of two.
    peaks.push_back(SidePeakName(
        c, std::string(info.peaks.above_zero) + " or " + std::string(info.peaks.below_zero)));
    names.emplace_back(info.name);
  }
  return "A highest or lowest reading is named a peak on its side of 0 G (" +
         JoinTexts(peaks, ", ", [](const std::string& peak) { return peak; }) +
         ") when it lies there in every recording; otherwise it is the highest or lowest " +
         WordList(names, "or") + " G.";
}

// kSummary and kDetails are built at start-up and read by kSyntax's initialiser. Objects in one
// source file are initialised in the order they stand, so both have to stay above kSyntax.
const std::string kSummary = "a rider's figures for each recording, side by side: duration, " +
                             TopFigures("") +
                             "distance, G peaks, airtime, the time beyond each limit and the "
                             "ride's acceptance against amusement-ride acceleration limits";
// Channel names, the count of limits, the hold length and the source line come from shared tables
// and constants. The other numbers, such as 64 values a second, 5 Hz, 0.2 s and r = 0.9, are typed
// in and must be kept in step with the analysis by hand. The 0.094 s is the span of 7 values at 64
// a second: 6 intervals, 6 / 64 = 0.09375.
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
    FormatText(
        "A hold or gap is an interval of more than %d ms between two consecutive samples in "
        "which nothing was recorded: the recording was held (an automatic pause, until it went "
        "on) or read nothing then. It counts for no duration, airtime or time beyond a limit, and "
        "ends the run of samples before it; the report shows how many there were and how long "
        "they lasted in all. \"Optimize Data\" keeps only the first and last sample of a stretch "
        "with the same G readings, so in a recording that may be compacted (no three samples in a "
        "row with the same G readings) a longer interval between two samples with the same G "
        "readings is a stretch that held one value, and counts as ride time at that value; there "
        "only an interval whose G readings differ is a hold or gap. The times of the figures are "
        "on the recording's clock, holds included, as the graph shows them.\n",
        {kHoldGapMs}) +
    SidePeaksText() +
    "\nAcceptance: the ride checked against acceleration limits that depend on how long a "
    "force lasts (" +
    std::string(kLimitsSourceLine) +
    "). Each stretch of riding between holds and gaps is checked on its own: resampled to 64 "
    "values a second "
    "from its first sample (the value at a grid time is the latest sample at or before it), "
    "filtered by a 4-pole Butterworth low-pass at 5 Hz (bilinear transform with prewarping, run "
    "once forward, starting at rest on the first value) and cut at levels 0.1 G apart. Every "
    "continuous run at or beyond a level is an event with its duration, compared with its axis "
    "side's curve (straight lines between its points, flat after the last); events under 0.2 s "
    "are counted and not assessed (a filtered value within 0.0001 G of a level counts as at it). "
    "Vertical is Gz (1.0 G at rest): +Gz events are at 1.1 G and "
    "above, -Gz events are runs of vertical at or below -0.1 G, -0.2 G ...; lateral (Gy) is "
    "taken by its magnitude on each side; acceleration is Gx, + when the train speeds up. For "
    "each axis side the report gives within the limit or BEYOND it, the events assessed and "
    "under 0.2 s in a detail row, and the worst event (the one with the least margin to the "
    "curve: level, duration, start, the limit at that duration, the margin in G, negative beyond "
    "the curve). It also gives the "
    "largest onset per axis (the least-squares slope of the filtered trace over 7 values, "
    "0.094 s, in G/s; the guidance: 5 G/s a design aim, 10 G/s the most advised, 15 G/s the "
    "most a measured test should show) and the time the filtered vertical spends below 0 G (a "
    "stretch of 0.2 s or longer calls for the highest restraint class).\n"
    "Each ride's report begins with its verdict (the row verdict, and in JSON the object verdict "
    "with within true, false or null and its text): within the published ride limits; beyond "
    "them, with the breach of the least margin in plain words; or not judged, and why. With "
    "--limits-curve it names the limits in that file.\n"
    "With several recordings each later ride lines up with the first by the shift, within "
    "+-60 s, at which its speed trace best matches the first one's (normalised correlation r); "
    "below r = 0.9 no shift matches well and it stays lined up at its start. The report says "
    "the shift used (the ride's moment that many seconds after its first sample lines up with "
    "the first ride's first sample); --align-at overrides it.";

// The options are listed by address, so those defined in other source files, such as
// kLimitsCurveOption, need not be initialised yet when this object is built. In the --limits
// example the values are tenths of a G, upper then lower for each channel: 45,-15 stands for 4.5 G
// and -1.5 G.
const CommandSyntax kSyntax = {
    .name = "report",
    .operands = "REC.ksv [more.ksv ...]",
    .min_operands = 1,
    .max_operands = kNoOperandLimit,
    .summary = kSummary,
    .details = kDetails,
    .options = {&kKphOption, &kJsonOption, &kAirtimeBelowOption, &kLimitsOption, &kHtmlOption,
                &kAlignAtOption, &kLimitsCurveOption},
    .examples = {"kestrova-cli report ride.ksv",
                 "kestrova-cli report monday.ksv tuesday.ksv --kph --airtime-below 0.2",
                 "kestrova-cli report ride.ksv --json --limits 45,-15,15,-15,20,-20",
                 "kestrova-cli report monday.ksv tuesday.ksv --html rides.html",
                 // One example, split only for the line's length.
                 // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                 "kestrova-cli report monday.ksv tuesday.ksv --html rides.html --align-at "
                 "12000,11500",
                 "kestrova-cli report ride.ksv --limits-curve prone.csv"},
};

// What the command line asks for, filled by ReadOptions before a recording is loaded. Both members
// go to MakeRideSet, and the speed unit in `analysis` goes to ComputeDistance as well.
struct ReportOptions {
  RideAnalysisOptions analysis;
  std::vector<std::int32_t> align_at;  // the page's moments that line up; empty: by speed
};

// Empty means carry on; a value is the exit status to end with. The checks stop at the first
// error, which can leave `options` partly filled, so a caller must not use it once a status came
// back.
std::optional<int> ReadOptions(const ParsedArgs& args, ReportOptions& options) {
  RideAnalysisOptions& analysis = options.analysis;
  analysis.mph = SpeedsInMph(args);
  if (const std::string* text = args.Value(kAirtimeBelowOption)) {
    // A reference into the options: from_chars writes the threshold in place, and without the
    // option the default stays.
    float& below = analysis.figures.airtime_below;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), below);
    // Each test catches something the others let through. The error code covers text that starts
    // with no number, an empty one included, and numbers too large for a float. The end pointer
    // covers trailing characters: "0.2G" parses as 0.2 but stops one character early. The last
    // test covers "inf" and "nan", which from_chars accepts as numbers. Negative thresholds pass.
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(below)) {
      return UsageError(kSyntax,
                        FormatText("--airtime-below takes a number of G, not '%s'", {*text}));
    }
  }
  // The conditions here ask whether a status is present, not whether it is nonzero, so even a
  // status of 0 would end the command.
  if (auto status = ReadLimitsOption(kSyntax, args, analysis.figures.limits)) return status;
  if (auto status = ReadAlignAtOption(kSyntax, args, options.align_at)) return status;
  if (auto status = ReadLimitsCurveOption(kSyntax, args, analysis.acceptance)) return status;
  // This reads the list that ReadAlignAtOption fills, so it has to come after that call.
  if (!options.align_at.empty() && !args.Has(kHtmlOption)) {
    return UsageError(kSyntax, "--align-at lines up the rides of the page: give --html too");
  }
  return std::nullopt;
}

// Options are checked first, so a mistyped one costs no loading. Then every recording is loaded,
// the set is analysed once, the page is written if asked for, and the figures are printed last. A
// recording that fails to load ends the command before any page or figures are written, even if
// earlier ones loaded well.
int RunReport(const ParsedArgs& parsed) {
  ReportOptions options;
  if (auto status = ReadOptions(parsed, options)) return *status;
  const std::string* html = parsed.Value(kHtmlOption);

  // A single ride needs one store. Several are lined up with the first, and the page's chart
  // needs every recording at once; a store's pages of memory come only as its samples fill them.
  std::vector<std::unique_ptr<SampleStore>> stores;
  // The inputs hold plain addresses of the stores. Each store is a heap object of its own, so its
  // address stays the same when `stores` grows; stores held by value would move and leave these
  // pointers dangling.
  std::vector<RideInput> inputs;
  for (const std::string& file : parsed.operands) {
    stores.push_back(std::make_unique<SampleStore>());
    SampleStore& store = *stores.back();
    LoadResult loaded;
    if (int status = LoadRecordingForCli(kSyntax.name, file, store, &loaded); status != kExitOk) {
      return status;
    }
    // Needs the samples just loaded, and takes the same unit flag as the analysis, so that
    // distance and speeds rest on one unit.
    ComputeDistance(store, options.analysis.mph);
    // A short recording is not a failure here: it is reported on like the others, with the
    // description of its load passed along. Any other outcome passes an empty text.
    inputs.push_back(
        {&store, file, loaded.outcome == LoadOutcome::kShort ? DescribeLoad(loaded) : ""});
  }
  // The page and the printed figures both come from this one set, so they cannot differ in
  // analysis or alignment.
  const RideSet rides = MakeRideSet(inputs, options.analysis, options.align_at);
  if (html != nullptr) {
    const int status = WriteOutput(kSyntax.name, *html, parsed.operands, [&](AtomicFile& out) {
      out.Write(RidePageHtml(rides, PageWriter::kCommandLine));
      return kExitOk;
    });
    // Leaving here means that a page that could not be written also prints no figures, and the
    // exit status is that of the page.
    if (status != kExitOk) return status;
  }
  const std::vector<RideColumn> columns = rides.Columns();
  // The figures go to stdout with --html too; --json changes only their form, not the page.
  return PrintToStdout(parsed.Has(kJsonOption) ? RideReportJson(columns) : RideReportText(columns));
}

// Initialising this constant is what makes the command known before main runs; RunReport has
// internal linkage and is reached through this registration. It passes kSyntax by address, which
// holds because kSyntax lives as long as the program.
const bool kRegistered = Register({&kSyntax, RunReport});

}  // namespace
}  // namespace kestrova::cli
