// kestrova-cli plot REC.ksv --png OUT.png [options]: the graph the window draws for a recording,
// rendered on the software canvas and written as a PNG. The captions go to stdout.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "unit_options.h"

namespace kestrova::cli {
namespace {

// A colour 0xBBGGRR ("0x" optional).
bool ParseColour(std::string_view text, Color& out) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         out <= 0xFFFFFF;
}

// The last part of a path, as the annotated picture names the file.
std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// False when the encoder failed (out of memory); write failures are the output's to report.
bool WritePng(const SoftwareCanvas& canvas, OutputFile& out) {
  const std::vector<std::uint8_t> png = EncodePng(canvas);
  out.Write(png.data(), png.size());
  return !png.empty();
}

const CommandSyntax kSyntax = {
    .name = "plot",
    .operands = "REC.ksv [more.ksv ...]",
    .min_operands = 1,
    .max_operands = kMaxSamples,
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
    .options =
        {
            {"--png", "OUT.png", "the picture to write", true},
            {"--time-scale", "N",
             "the time-scale slider, 0 .. 200 (default 150): the picture spans 0.64 s times "
             "1.5 to the power N/10, 150 about 280 s"},
            {"--position", "N",
             "the first sample shown, 0 .. the sample count (default 0); a larger one is "
             "lowered to the count"},
            {"--y", "N", "pixel row of the zero line, 0 .. 500 (default 320)"},
            {"--align-at", "LIST",
             "with several recordings, one time in ms per recording, comma-separated: the "
             "moments that line up (default each recording's first sample)"},
            {"--show", "LIST",
             "the series drawn, comma-separated from vert, lat, acc, spd (default vert,lat)"},
            {"--abs-lat", "", "draw lateral G as its absolute value"},
            kLimitsOption,
            {"--colors", "LIST",
             "nine colours 0xBBGGRR: series vert, lat, acc; limit lines vert, lat, acc; speed "
             "series; background; grid (default 0x000080,0x808000,0x008080,0x0000FF,0x00FF00,"
             "0x00FFFF,0xA00000,0xFFFFFF,0xC0C0C0)"},
            kKphOption,
            {"--size", "WxH",
             "the picture's width and height in pixels, each 64 .. 4096 (default 640x480, the "
             "window's); the scales stay the window's, so a wider picture shows more time"},
            {"--fit", "",
             "choose the time scale so that the samples from --position to the last fill the "
             "picture's width, whatever the slider's steps give; not with --time-scale"},
            {"--annotate", "",
             "add a band above with the file name, the channels shown with their colours and "
             "units and the limit lines, and a time axis in seconds below; the graph itself is "
             "drawn as without it"},
        },
    .examples = {"kestrova-cli plot ride.ksv --png ride.png",
                 "kestrova-cli plot ride.ksv --png ride.png --time-scale 100 --show vert,spd",
                 "kestrova-cli plot ride.ksv --png ride.png --fit --size 1600x600 --annotate",
                 "kestrova-cli plot monday.ksv tuesday.ksv --png rides.png --fit --annotate"},
};

struct PlotOptions {
  GraphInputs inputs;
  GraphFrame frame;
  bool mph = true;
  bool fit = false;
  bool annotate = false;
  std::vector<std::int32_t> align_at;  // empty: at the recordings' starts
};

// "WxH" with both in 64 .. 4096.
bool ParseSize(std::string_view text, GraphFrame& frame) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto width = ParseInteger(text.substr(0, x), 64, 4096);
  const auto height = ParseInteger(text.substr(x + 1), 64, 4096);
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
  if (first >= count - 1) return 0;
  const double span = static_cast<double>(store.slots[count - 1].time) - store.slots[first].time;
  if (!(span > 0)) return 0;
  return static_cast<float>(width / span);
}

// Reads the option values into `options`; an exit status after a usage error.
std::optional<int> ReadOptions(const ParsedArgs& args, PlotOptions& options) {
  GraphInputs& in = options.inputs;
  options.mph = !args.Has("--kph");
  options.fit = args.Has("--fit");
  options.annotate = args.Has("--annotate");
  in.abs_lat = args.Has("--abs-lat");
  if (options.fit && args.Has("--time-scale")) {
    return UsageError(kSyntax, "--fit chooses the time scale itself; leave out --time-scale");
  }
  if (const std::string* size = args.Value("--size"); size && !ParseSize(*size, options.frame)) {
    return UsageError(kSyntax, FormatText("--size takes WIDTHxHEIGHT, each 64 .. 4096, e.g. "
                                          "1280x480, not '%s'",
                                          {*size}));
  }
  if (auto status = IntegerOption(kSyntax, args, "--time-scale", 0, 200, in.time_scale_position)) {
    return status;
  }
  if (auto status = IntegerOption(kSyntax, args, "--position", 0, kMaxSamples, in.time_position)) {
    return status;
  }
  if (auto status = IntegerOption(kSyntax, args, "--y", 0, 500, in.y_position)) return status;
  if (const std::string* show = args.Value("--show")) {
    in.shown.fill(false);
    for (std::string_view name : SplitCommas(*show)) {
      if (name.empty()) continue;
      const auto* info =
          std::find_if(kChannels.begin(), kChannels.end(),
                       [name](const ChannelInfo& c) { return c.short_name == name; });
      if (info == kChannels.end()) {
        std::string known;
        for (const ChannelInfo& c : kChannels)
          known += (known.empty() ? "" : ", ") + std::string(c.short_name);
        return UsageError(kSyntax, FormatText("--show: unknown series '%s' (%s)", {name, known}));
      }
      in.shown[info - kChannels.begin()] = true;
    }
  }
  if (auto status = ReadLimitsOption(kSyntax, args, in.limits)) return status;
  if (const std::string* align = args.Value("--align-at")) {
    for (std::string_view part : SplitCommas(*align)) {
      const auto ms = ParseInteger(part, INT32_MIN, INT32_MAX);
      if (!ms) return UsageError(kSyntax, FormatText("--align-at: not a time in ms: '%s'", {part}));
      options.align_at.push_back(static_cast<std::int32_t>(*ms));
    }
    if (options.align_at.size() != args.operands.size()) {
      return UsageError(kSyntax, FormatText("--align-at needs one time per recording (%d)",
                                            {static_cast<int>(args.operands.size())}));
    }
  }
  if (const std::string* colors = args.Value("--colors")) {
    const auto parts = SplitCommas(*colors);
    static_assert(kGraphColorCount == 9, "the option's texts say nine");
    if (parts.size() != kGraphColorCount) return UsageError(kSyntax, "--colors needs nine values");
    for (int k = 0; k < kGraphColorCount; ++k) {
      if (!ParseColour(parts[k], in.colors[k])) {
        return UsageError(kSyntax, FormatText("--colors: not a colour 0xBBGGRR: '%s'", {parts[k]}));
      }
    }
  }
  return std::nullopt;
}

int RunPlot(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (auto status = ParseArgs(kSyntax, args, parsed)) return *status;
  PlotOptions options;
  if (auto status = ReadOptions(parsed, options)) return *status;
  const std::vector<std::string>& recs = parsed.operands;
  GraphResult result;
  const int status = WriteOutput(kSyntax.name, *parsed.Value("--png"), recs, [&](OutputFile& out) {
    std::vector<std::unique_ptr<SampleStore>> stores;
    std::vector<OverlaidRide> rides;
    std::string names;
    for (std::size_t k = 0; k < recs.size(); ++k) {
      stores.push_back(std::make_unique<SampleStore>());
      SampleStore& store = *stores.back();
      if (int loaded = LoadRecordingForCli(kSyntax.name, recs[k], store); loaded != kExitOk) {
        return loaded;
      }
      ComputeDistance(store, options.mph);
      const std::int32_t start = store.count > 0 ? store.slots[0].time : 0;
      rides.push_back(
          {&store, options.align_at.empty() ? start : options.align_at[k], FileName(recs[k])});
      names += (k == 0 ? "" : ", ") + FileName(recs[k]);
    }
    const SampleStore& first_ride = *stores.front();
    GraphFrame frame = options.frame;
    if (options.fit) {
      const std::int32_t first = std::min(options.inputs.time_position, first_ride.count);
      frame.time_scale = FitTimeScale(first_ride, first, frame.width);
    }
    SoftwareCanvas canvas(frame.width, frame.height);
    GraphView view;
    result = RenderRides(rides, options.inputs, canvas, view, frame);
    const bool written =
        options.annotate
            ? WritePng(AnnotatePlot(canvas, {names, options.inputs, view, options.mph}), out)
            : WritePng(canvas, out);
    if (written) return kExitOk;
    std::fprintf(stderr, "kestrova-cli plot: the PNG encoder failed\n");
    return kExitBadInput;
  });
  if (status != kExitOk) return status;
  std::string captions = result.view_start_caption + "\n" + result.time_span_caption + "\n";
  if (result.time_position != options.inputs.time_position) {
    captions += FormatText("position lowered to the sample count %d\n", {result.time_position});
  }
  return PrintToStdout(captions);
}

const bool kRegistered = Register({&kSyntax, RunPlot});

}  // namespace
}  // namespace kestrova::cli
