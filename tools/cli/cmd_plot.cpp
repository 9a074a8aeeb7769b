// kestrova-cli plot REC.ksv --png OUT.png [options]: the graph the window draws for a recording,
// rendered on the software canvas and written as a PNG. The captions go to stdout.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "align_option.h"
#include "cli_command.h"
#include "graph/graph_render.h"
#include "graph/ride_overlay.h"
#include "graph/software_canvas.h"
#include "limit_option.h"
#include "load_recording.h"
#include "output_file.h"
#include "plot_annotation.h"
#include "png_image.h"
#include "recording/store_ops.h"
#include "text/format.h"
#include "text/utf8_path.h"
#include "unit_options.h"

namespace kestrova::cli {
namespace {

// A colour 0xBBGGRR ("0x" optional).
bool ParseColour(std::string_view text, Color& out) {
  // std::from_chars in base 16 does not take a "0x" prefix itself, so it is removed first. A bare
  // "0x" leaves nothing and is refused below.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  // Requiring the parse to stop at the end of the text refuses trailing characters, as in "12G".
  // The upper bound keeps the value to three bytes with red lowest: "0x0000FF" is pure red.
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         out <= 0xFFFFFF;
}

// The last part of a path, as the annotated picture names the file.
std::string FileName(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

// False when the encoder failed (out of memory); write failures are the output's to report.
bool WritePng(const SoftwareCanvas& canvas, AtomicFile& out) {
  const std::vector<std::uint8_t> png = EncodePng(canvas);
  out.Write(png.data(), png.size());
  return !png.empty();
}

constexpr int kMaxTimeScale = 200, kMaxY = 500, kMinSide = 64, kMaxSide = 4096;

const OptionSpec kPngOption = {"--png", "OUT.png", "the picture to write", true};
const OptionSpec kTimeScaleOption = {
    "--time-scale", "N",
    FormatText("the time-scale slider, 0 .. %d (default %d): the picture spans 0.64 s times 1.5 "
               "to the power N/10, 150 about 280 s",
               {kMaxTimeScale, kDefaultGraphInputs.time_scale_position})};
const OptionSpec kPositionOption = {
    "--position", "N",
    FormatText("the first sample shown, 0 .. the sample count (default %d); a larger one is "
               "lowered to the count",
               {kDefaultGraphInputs.time_position})};
const OptionSpec kYOption = {"--y", "N",
                             FormatText("pixel row of the zero line, 0 .. %d (default %d)",
                                        {kMaxY, kDefaultGraphInputs.y_position})};
// The --show names of the channels `shown` marks, in the order of the channels.
std::string SeriesNames(const PerChannel<bool>& shown, std::string_view separator) {
  std::string names;
  for (Channel c : kAllChannels) {
    if (!shown[c]) continue;
    if (!names.empty()) names += separator;
    names += kChannels[c].short_name;
  }
  return names;
}
// Builds the set of all channels at compile time; SeriesNames turns it into the full list of names
// used in the help and in the --show error.
constexpr PerChannel<bool> EveryChannel() {
  PerChannel<bool> every{};
  every.fill(true);
  return every;
}
const std::string kAllSeries = SeriesNames(EveryChannel(), ", ");
const OptionSpec kShowOption = {"--show", "LIST",
                                "the series drawn, comma-separated from " + kAllSeries +
                                    " (default " + SeriesNames(kDefaultGraphInputs.shown, ",") +
                                    ")"};
const OptionSpec kAbsLatOption = {"--abs-lat", "", "draw lateral G as its absolute value"};
// Which channel a colour slot belongs to, and as which of its colours.
struct SlotOwner {
  std::string_view kind;  // "series", "limit lines"; empty for a slot of no channel
  // Has no meaning while kind is empty, so test kind first.
  Channel channel = kVertical;
};
SlotOwner OwnerOf(int slot) {
  for (Channel c : kAllChannels) {
    // Limit colours are looked at for channels with limits alone, so a channel without them claims
    // no slot through its limit_color. The first match in channel order wins.
    if (kChannels[c].series_color == slot) return {"series", c};
    if (kChannels[c].HasLimits() && kChannels[c].limit_color == slot) return {"limit lines", c};
  }
  return {};
}

// The names of the slots of no channel.
std::string_view OwnSlotName(int slot) {
  return slot == kBackgroundColor ? "background" : slot == kGridColor ? "grid" : "";
}

// The slots in order, "series vert, lat, acc; limit lines vert, lat, acc; speed series;
// background; grid": consecutive slots of one kind are named together, a lone one in full.
std::string ColorSlotsText() {
  std::vector<std::string> groups;
  // The loop header has no step: a slot without a channel advances by one in its branch, and a run
  // advances in the inner loop, which takes at least the current slot since that one matches its
  // own kind.
  for (int slot = 0; slot < kGraphColorCount;) {
    const SlotOwner owner = OwnerOf(slot);
    if (owner.kind.empty()) {
      groups.emplace_back(OwnSlotName(slot++));
      continue;
    }
    std::vector<Channel> run;
    for (; slot < kGraphColorCount && OwnerOf(slot).kind == owner.kind; ++slot) {
      run.push_back(OwnerOf(slot).channel);
    }
    const std::string kind(owner.kind);
    // A lone channel is given by its full name before the kind, "speed series"; a longer run puts
    // the kind first and then the short names, "series vert, lat, acc".
    if (run.size() == 1) {
      groups.push_back(std::string(kChannels[owner.channel].name) + " " + kind);
    } else {
      groups.push_back(kind + " " + JoinTexts(run, ", ", [](Channel c) {
                         return std::string(kChannels[c].short_name);
                       }));
    }
  }
  return JoinTexts(groups, "; ", [](const std::string& group) { return group; });
}

const OptionSpec kColorsOption = {
    "--colors", "LIST",
    CountWord(kGraphColorCount) + " colours 0xBBGGRR: " + ColorSlotsText() + " (default " +
        JoinTexts(kDefaultGraphInputs.colors, ",", [](Color c) { return "0x" + HexText(c, 6); }) +
        ")"};
const OptionSpec kSizeOption = {
    "--size", "WxH",
    FormatText("the picture's width and height in pixels, each %d .. %d (default %dx%d, the "
               "window's); the scales stay the window's, so a wider picture shows more time",
               {kMinSide, kMaxSide, GraphFrame{}.width, GraphFrame{}.height})};
const OptionSpec kFitOption = {
    "--fit", "",
    "choose the time scale so that the samples from --position to the last fill the picture's "
    "width, whatever the slider's steps give; not with --time-scale"};
const OptionSpec kAnnotateOption = {
    "--annotate", "",
    "add a band above with the file name, the channels shown with their colours and units and "
    "the limit lines, and a time axis in seconds below; the graph itself is drawn as without it"};

const CommandSyntax kSyntax = {
    .name = "plot",
    .operands = "REC.ksv [more.ksv ...]",
    .min_operands = 1,
    .max_operands = kNoOperandLimit,
    .summary =
        "draw the graph of a recording as the window shows it, or several rides "
        "overlaid, as PNG",
    .details =
        "Draws the 640 x 480 picture the window's graph shows for the same settings, pixel for "
        "pixel, and prints its two captions (the time and distance at the left edge, the time "
        "span of the picture). --fit, --size and --annotate make pictures the window cannot. "
        "OUT.png is replaced only once it is completely written; it may not be one of the "
        "recordings.\n"
        "With several recordings the first is drawn as alone and the others over it, each in a "
        "lighter shade of the series colours, lined up at their starts (or at the moments "
        "--align-at gives), with a legend naming the files in the top right corner. The "
        "options, --fit and the captions are those of the first recording.",
    .options = {&kPngOption, &kTimeScaleOption, &kPositionOption, &kYOption, &kAlignAtOption,
                &kShowOption, &kAbsLatOption, &kLimitsOption, &kColorsOption, &kKphOption,
                &kSizeOption, &kFitOption, &kAnnotateOption},
    .examples = {"kestrova-cli plot ride.ksv --png ride.png",
                 "kestrova-cli plot ride.ksv --png ride.png --time-scale 100 --show vert,spd",
                 "kestrova-cli plot ride.ksv --png ride.png --fit --size 1600x600 --annotate",
                 "kestrova-cli plot monday.ksv tuesday.ksv --png rides.png --fit --annotate"},
};

// Settings read from the command line before a recording is opened. RunPlot later compares
// inputs.time_position with the position actually drawn, so the requested value has to stay here
// unchanged.
struct PlotOptions {
  GraphInputs inputs;
  GraphFrame frame;
  bool mph = true;
  bool fit = false;
  bool annotate = false;
  std::vector<std::int32_t> align_at;  // empty: at the recordings' starts
};

// "WxH" with both in kMinSide .. kMaxSide.
bool ParseSize(std::string_view text, GraphFrame& frame) {
  // Splits at the first lower-case 'x': "1280x480" gives "1280" and "480", while "1280X480" has no
  // separator and fails.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto width = ParseInteger(text.substr(0, x), kMinSide, kMaxSide);
  const auto height = ParseInteger(text.substr(x + 1), kMinSide, kMaxSide);
  // Both halves are checked before frame is touched, so a bad text leaves the previous size in
  // place.
  if (!width || !height) return false;
  frame.width = static_cast<int>(*width);
  frame.height = static_cast<int>(*height);
  return true;
}

// Pixels per millisecond that put the samples from `first` to the last across the width (the last
// at the right edge, whose own pixel, like every line's end point, is not drawn), or 0 (the
// slider's scale) when they span no time.
float FitTimeScale(const SampleStore& store, std::int32_t first, int width) {
  const std::int32_t count = store.count;
  // Covers an empty store, a single sample and a start at or past the last sample: with count 0
  // the limit is -1, so first 0 already returns.
  if (first >= count - 1) return 0;
  // The cast comes before the subtraction, so the difference is formed in double, where times far
  // apart and of opposite sign cannot overflow a 32-bit integer.
  const double span = static_cast<double>(store.slots[count - 1].time) - store.slots[first].time;
  // Also catches a last sample stamped earlier than the first one shown, which would give a
  // negative scale.
  if (!(span > 0)) return 0;
  // With a width of 640 and samples from 10000 to 74000 ms the scale is 640 / 64000 = 0.01, which
  // puts the last sample at x = 640, one past the final column 639.
  return static_cast<float>(width / span);
}

// Reads the option values into `options`; an exit status after a usage error.
std::optional<int> ReadOptions(const ParsedArgs& args, PlotOptions& options) {
  GraphInputs& in = options.inputs;
  options.mph = SpeedsInMph(args);
  options.fit = args.Has(kFitOption);
  options.annotate = args.Has(kAnnotateOption);
  in.abs_lat = args.Has(kAbsLatOption);
  if (options.fit && args.Has(kTimeScaleOption)) {
    return UsageError(kSyntax, "--fit chooses the time scale itself; leave out --time-scale");
  }
  if (const std::string* size = args.Value(kSizeOption); size && !ParseSize(*size, options.frame)) {
    return UsageError(kSyntax, FormatText("--size takes WIDTHxHEIGHT, each %d .. %d, e.g. "
                                          "1280x480, not '%s'",
                                          {kMinSide, kMaxSide, *size}));
  }
  if (auto status = IntegerOption(kSyntax, args, kTimeScaleOption, 0, kMaxTimeScale,
                                  in.time_scale_position)) {
    return status;
  }
  // The upper limit is kMaxSamples because no recording is loaded yet; the real sample count comes
  // into play when the graph is drawn.
  if (auto status =
          IntegerOption(kSyntax, args, kPositionOption, 0, kMaxSamples, in.time_position)) {
    return status;
  }
  if (auto status = IntegerOption(kSyntax, args, kYOption, 0, kMaxY, in.y_position)) return status;
  if (const std::string* show = args.Value(kShowOption)) {
    // The list replaces the default selection instead of adding to it. Empty parts are skipped and
    // repeats do no harm, so "vert,,vert" shows one channel and "," alone shows none.
    in.shown.fill(false);
    for (std::string_view name : SplitCommas(*show)) {
      if (name.empty()) continue;
      const auto* info =
          std::find_if(kChannels.begin(), kChannels.end(),
                       [name](const ChannelInfo& c) { return c.short_name == name; });
      if (info == kChannels.end()) {
        return UsageError(kSyntax,
                          FormatText("--show: unknown series '%s' (%s)", {name, kAllSeries}));
      }
      // The position in kChannels serves as the index into shown, so both must keep the same
      // channel order.
      in.shown[info - kChannels.begin()] = true;
    }
  }
  if (auto status = ReadLimitsOption(kSyntax, args, in.limits)) return status;
  if (auto status = ReadAlignAtOption(kSyntax, args, options.align_at)) return status;
  if (const std::string* colors = args.Value(kColorsOption)) {
    const auto parts = SplitCommas(*colors);
    // The list is positional, one value per colour slot, so a shorter or longer one is refused
    // instead of being filled up from the defaults.
    if (parts.size() != kGraphColorCount) {
      return UsageError(kSyntax, "--colors needs " + CountWord(kGraphColorCount) + " values");
    }
    for (int k = 0; k < kGraphColorCount; ++k) {
      if (!ParseColour(parts[k], in.colors[k])) {
        return UsageError(kSyntax, FormatText("--colors: not a colour 0xBBGGRR: '%s'", {parts[k]}));
      }
    }
  }
  return std::nullopt;
}

// Reads the options, then loads, draws and encodes inside the WriteOutput callback, and prints the
// captions last. A usage error returns before an output is started, and a recording that fails to
// load ends the callback with its status before anything is drawn.
int RunPlot(const ParsedArgs& parsed) {
  PlotOptions options;
  if (auto status = ReadOptions(parsed, options)) return *status;
  const std::vector<std::string>& recs = parsed.operands;
  // Lives outside the callback because the captions are printed after WriteOutput has returned.
  GraphResult result;
  const int status =
      WriteOutput(kSyntax.name, *parsed.Value(kPngOption), recs, [&](AtomicFile& out) {
        // Must outlast the rendering, because rides holds pointers to the stores of these entries.
        std::vector<LoadedRecording> recordings;
        std::vector<OverlaidRide> rides;
        std::string names;
        for (std::size_t k = 0; k < recs.size(); ++k) {
          if (int loaded = LoadRecording(kSyntax, recs[k], recordings.emplace_back());
              loaded != kExitOk) {
            return loaded;
          }
          SampleStore& store = *recordings.back().store;
          ComputeDistance(store, options.mph);
          const std::int32_t start = store.count > 0 ? store.slots[0].time : 0;
          // A given --align-at list is indexed by k, so it needs a moment for each recording, in
          // operand order.
          rides.push_back(
              {&store, options.align_at.empty() ? start : options.align_at[k], FileName(recs[k])});
          names += (k == 0 ? "" : ", ") + FileName(recs[k]);
        }
        const SampleStore& first_ride = *recordings.front().store;
        GraphFrame frame = options.frame;
        if (options.fit) {
          // The first ride alone sets the scale. A position past its end is lowered to the count,
          // for which FitTimeScale returns 0 and the slider's scale applies.
          const std::int32_t first = std::min(options.inputs.time_position, first_ride.count);
          frame.time_scale = FitTimeScale(first_ride, first, frame.width);
        }
        SoftwareCanvas canvas(frame.width, frame.height);
        GraphView view;
        result = RenderRides(rides, options.inputs, canvas, view, frame);
        // The graph is drawn the same way for both forms. AnnotatePlot has to follow RenderRides,
        // since it takes the finished canvas and the view that was passed through the rendering.
        const bool written =
            options.annotate
                ? WritePng(AnnotatePlot(canvas, {names, options.inputs, view, options.mph}), out)
                : WritePng(canvas, out);
        if (written) return kExitOk;
        std::fprintf(stderr, "kestrova-cli plot: the PNG encoder failed\n");
        return kExitBadInput;
      });
  // No captions go to stdout when the picture could not be made.
  if (status != kExitOk) return status;
  std::string captions = result.view_start_caption + "\n" + result.time_span_caption + "\n";
  // RenderRides reports the position it used, and a difference from the request means the request
  // was too large. With --position 5000 and 1200 samples the output ends with "position lowered to
  // the sample count 1200".
  if (result.time_position != options.inputs.time_position) {
    captions += FormatText("position lowered to the sample count %d\n", {result.time_position});
  }
  return PrintToStdout(captions);
}

const bool kRegistered = Register({&kSyntax, RunPlot});

}  // namespace
}  // namespace kestrova::cli
