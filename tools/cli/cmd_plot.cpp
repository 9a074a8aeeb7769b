// kestrova-cli plot REC.ksv --png OUT.png [options]: the graph the window draws for a recording,
// rendered on the software canvas and written as a PNG. The captions go to stdout.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_command.h"
#include "graph/graph_render.h"
#include "graph/software_canvas.h"
#include "limit_option.h"
#include "load_recording.h"
#include "output_file.h"
#include "recording/store_ops.h"
#include "text/format.h"
#include "unit_options.h"

// The one place stb_image_write's implementation is compiled; its header is a system header of
// this target, so its own warnings stay out of the build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace kestrova::cli {
namespace {

// A colour 0xBBGGRR ("0x" optional).
bool ParseColour(std::string_view text, Color& out) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         out <= 0xFFFFFF;
}

// False when the encoder failed (out of memory); write failures are the output's to report.
bool WritePng(const SoftwareCanvas& canvas, OutputFile& out) {
  const std::vector<std::uint8_t> rgb = canvas.ToRgb();
  return stbi_write_png_to_func(
             [](void* context, void* data, int size) {
               static_cast<OutputFile*>(context)->Write(data, static_cast<std::size_t>(size));
             },
             &out, SoftwareCanvas::kWidth, SoftwareCanvas::kHeight, 3, rgb.data(),
             SoftwareCanvas::kWidth * 3) != 0;
}

const CommandSyntax kSyntax = {
    .name = "plot",
    .operands = "REC.ksv",
    .summary = "draw the graph of a recording as the window shows it, as PNG",
    .details =
        "Draws the 640 x 480 picture the window's graph shows for the same settings and "
        "prints its two captions (the time and distance at the left edge, the time span "
        "of the picture). OUT.png is replaced only once it is completely written; it may "
        "not be REC.ksv.",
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
            {"--show", "LIST",
             "the series drawn, comma-separated from vert, lat, acc, spd (default vert,lat)"},
            {"--abs-lat", "", "draw lateral G as its absolute value"},
            kLimitsOption,
            {"--colors", "LIST",
             "nine colours 0xBBGGRR: series vert, lat, acc; limit lines vert, lat, acc; speed "
             "series; background; grid (default 0x000080,0x808000,0x008080,0x0000FF,0x00FF00,"
             "0x00FFFF,0xA00000,0xFFFFFF,0xC0C0C0)"},
            kKphOption,
        },
    .examples = {"kestrova-cli plot ride.ksv --png ride.png",
                 "kestrova-cli plot ride.ksv --png ride.png --time-scale 100 --show vert,spd"},
};

struct PlotOptions {
  GraphInputs inputs;
  bool mph = true;
};

// Reads the option values into `options`; an exit status after a usage error.
std::optional<int> ReadOptions(const ParsedArgs& args, PlotOptions& options) {
  GraphInputs& in = options.inputs;
  options.mph = !args.Has("--kph");
  in.abs_lat = args.Has("--abs-lat");
  if (auto status = IntegerOption(kSyntax, args, "--time-scale", 0, 200, in.trackbar1)) {
    return status;
  }
  if (auto status = IntegerOption(kSyntax, args, "--position", 0, kMaxSamples, in.trackbar2)) {
    return status;
  }
  if (auto status = IntegerOption(kSyntax, args, "--y", 0, 500, in.trackbar3)) return status;
  if (const std::string* show = args.Value("--show")) {
    in.show_vert = in.show_lat = in.show_acc = in.show_spd = false;
    for (std::string_view name : SplitCommas(*show)) {
      if (name == "vert") {
        in.show_vert = true;
      } else if (name == "lat") {
        in.show_lat = true;
      } else if (name == "acc") {
        in.show_acc = true;
      } else if (name == "spd") {
        in.show_spd = true;
      } else if (!name.empty()) {
        return UsageError(
            kSyntax, "--show: unknown series '" + std::string(name) + "' (vert, lat, acc, spd)");
      }
    }
  }
  if (auto status = ReadLimitsOption(kSyntax, args, in.limits)) return status;
  if (const std::string* colors = args.Value("--colors")) {
    const auto parts = SplitCommas(*colors);
    if (parts.size() != 9) return UsageError(kSyntax, "--colors needs nine values");
    for (int k = 0; k < 9; ++k) {
      if (!ParseColour(parts[k], in.colors[k])) {
        return UsageError(kSyntax,
                          "--colors: not a colour 0xBBGGRR: '" + std::string(parts[k]) + "'");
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
  const std::string& rec = parsed.operands[0];
  auto store = std::make_unique<SampleStore>();
  GraphResult result;
  const int status = WriteOutput(kSyntax.name, *parsed.Value("--png"), {rec}, [&](OutputFile& out) {
    if (int loaded = LoadRecordingForCli(kSyntax.name, rec, *store); loaded != kExitOk) {
      return loaded;
    }
    ComputeDistance(*store, options.mph);
    SoftwareCanvas canvas;
    GraphView view;
    result = RenderGraph(*store, options.inputs, canvas, view);
    if (WritePng(canvas, out)) return kExitOk;
    std::fprintf(stderr, "kestrova-cli plot: the PNG encoder failed\n");
    return kExitBadInput;
  });
  if (status != kExitOk) return status;
  std::string captions = result.label25 + "\n" + result.label1 + "\n";
  if (result.trackbar2_position != options.inputs.trackbar2) {
    captions +=
        FormatText("position lowered to the sample count %d\n", {result.trackbar2_position});
  }
  return PrintToStdout(captions);
}

const bool kRegistered = Register({&kSyntax, RunPlot});

}  // namespace
}  // namespace kestrova::cli
