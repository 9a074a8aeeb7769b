// kestrova-cli plot REC.ksv --png OUT.png [options]: the graph the window draws for a recording,
// rendered on the software canvas and written as a PNG. The captions go to stdout.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli_command.h"
#include "graph/graph_render.h"
#include "graph/software_canvas.h"
#include "load_recording.h"
#include "recording/store_ops.h"

// The one place stb_image_write's implementation is compiled; its header is a system header of
// this target, so its own warnings stay out of the build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_CONVERT_UTF8
#include "stb_image_write.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage =
    "REC.ksv --png OUT.png [--time-scale N] [--position N] [--y N] [--show vert,lat,acc,spd] "
    "[--abs-lat] [--limits MAX1,MIN1,MAX2,MIN2,MAX3,MIN3] [--colors c1,...,c9] [--kph]";

template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

struct PlotOptions {
  std::string recording, png;
  GraphInputs inputs;
  bool mph = true;
};

// Returns an error message, empty when the arguments are good.
std::string ParseOptions(const std::vector<std::string>& args, PlotOptions& options) {
  GraphInputs& in = options.inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--abs-lat") {
      in.abs_lat = true;
      continue;
    }
    if (arg == "--kph") {
      options.mph = false;
      continue;
    }
    if (!arg.starts_with("--")) {
      if (!options.recording.empty()) return "more than one recording: " + arg;
      options.recording = arg;
      continue;
    }
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[++i];
    if (arg == "--png") {
      options.png = value;
    } else if (arg == "--time-scale" || arg == "--position" || arg == "--y") {
      int& target = arg == "--time-scale" ? in.time_scale_position
                    : arg == "--position" ? in.time_position
                                          : in.y_position;
      if (!ParseNumber(value, target)) return arg + ": not a number: " + value;
    } else if (arg == "--show") {
      in.show_vert = in.show_lat = in.show_acc = in.show_spd = false;
      for (std::string_view name : SplitCommas(value)) {
        if (name == "vert")
          in.show_vert = true;
        else if (name == "lat")
          in.show_lat = true;
        else if (name == "acc")
          in.show_acc = true;
        else if (name == "spd")
          in.show_spd = true;
        else if (!name.empty())
          return "--show: unknown series: " + std::string(name);
      }
    } else if (arg == "--limits") {
      const auto parts = SplitCommas(value);
      if (parts.size() != 6) return "--limits needs six values";
      for (int k = 0; k < 6; ++k) {
        if (!ParseNumber(parts[k], in.limits[k]) || in.limits[k] < -100 || in.limits[k] > 100) {
          return "--limits: not a value in -100..100: " + std::string(parts[k]);
        }
      }
    } else if (arg == "--colors") {
      const auto parts = SplitCommas(value);
      if (parts.size() != 9) return "--colors needs nine values";
      for (int k = 0; k < 9; ++k) {
        if (!ParseNumber(parts[k], in.colors[k], 16) || in.colors[k] > 0xFFFFFF) {
          return "--colors: not a colour 0xBBGGRR: " + std::string(parts[k]);
        }
      }
    } else {
      return "unknown option " + arg;
    }
  }
  if (options.recording.empty()) return "no recording given";
  if (options.png.empty()) return "--png OUT.png is required";
  if (in.time_scale_position < 0 || in.time_scale_position > 200)
    return "--time-scale must lie in 0..200";
  if (in.time_position < 0) return "--position must not be negative";
  if (in.y_position < 0 || in.y_position > 500) return "--y must lie in 0..500";
  return {};
}

int RunPlot(const std::vector<std::string>& args) {
  PlotOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) {
    std::fprintf(stderr, "kestrova-cli plot: %s\nusage: kestrova-cli plot %s\n", error.c_str(),
                 kUsage);
    return kExitUsage;
  }
  auto store = std::make_unique<SampleStore>();
  if (int status = LoadRecordingForCli(options.recording, *store); status != kExitOk) {
    return status;
  }
  ComputeDistance(*store, options.mph);

  SoftwareCanvas canvas;
  GraphView view;
  const GraphResult result = RenderGraph(*store, options.inputs, canvas, view);
  const std::vector<std::uint8_t> rgb = canvas.ToRgb();
  if (!stbi_write_png(options.png.c_str(), SoftwareCanvas::kWidth, SoftwareCanvas::kHeight, 3,
                      rgb.data(), SoftwareCanvas::kWidth * 3)) {
    std::fprintf(stderr, "kestrova-cli plot: cannot write %s\n", options.png.c_str());
    return kExitBadInput;
  }
  std::printf("%s\n%s\n", result.view_start_caption.c_str(), result.time_span_caption.c_str());
  if (result.time_position != options.inputs.time_position) {
    std::printf("position lowered to the sample count %d\n", result.time_position);
  }
  return kExitOk;
}

const bool kRegistered = Register(
    {"plot", kUsage, "draw the graph of a recording as the window shows it, as PNG", RunPlot});

}  // namespace
}  // namespace kestrova::cli
