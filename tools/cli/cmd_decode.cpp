// kestrova-cli decode: reads a strip snapshot the way a recording would and explains each field,
// so that a user can find out why a recording reads nothing.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "recognition/calibration.h"
#include "recognition/decode.h"
#include "recognition/strip_bmp.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

constexpr const char* kUsage = "STRIP.bmp [--shunts S1,S2,S3,S4] [--calibrate] [--json]";
// Far beyond any file a strip snapshot can be; stops a wrong argument from filling memory.
constexpr std::streamoff kMaxFileBytes = 64 * 1024 * 1024;
// Positions as far off the strip as anyone would type; larger ones are surely a mistake.
constexpr long kMaxPosition = 100000;

struct Options {
  std::string path;
  FieldPositions positions;
  bool calibrate = false;
  bool json = false;
};

int UsageError(const std::string& why) {
  std::fprintf(stderr, "kestrova-cli decode: %s\nusage: kestrova-cli decode %s\n", why.c_str(),
               kUsage);
  return kExitUsage;
}

std::optional<std::int32_t> ParsePosition(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != text.size() || value < -kMaxPosition || value > kMaxPosition) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

bool ParseShunts(const std::string& text, FieldPositions& positions) {
  std::int32_t* targets[4] = {&positions.speed_x, &positions.vertical_x, &positions.lateral_x,
                              &positions.acceleration_x};
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    const auto value = ParsePosition(text.substr(start, comma - start));
    if (!value) return false;
    *targets[i] = *value;
    start = comma + 1;
  }
  return true;
}

// Returns an exit status on a usage error, nullopt when the options are good.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
  bool shunts_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--calibrate") {
      options.calibrate = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--shunts") {
      if (i + 1 >= args.size())
        return UsageError("--shunts needs four positions, e.g. 0,300,400,500");
      if (!ParseShunts(args[++i], options.positions)) {
        return UsageError(
            "--shunts takes four whole numbers separated by commas, e.g. 0,300,400,500");
      }
      shunts_given = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (options.path.empty()) {
      options.path = arg;
    } else {
      return UsageError("more than one strip file given");
    }
  }
  if (options.path.empty()) return UsageError("no strip file given");
  if (shunts_given && options.calibrate) {
    return UsageError("--calibrate searches for the positions itself; leave out --shunts");
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileBytes) {
    error = path + " is far too large for a strip snapshot";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

class CollectingOutput : public CalibrationOutput {
 public:
  void DrawText(int, int, std::string_view) override {}
  void AppendListLine(std::string line) override { lines.push_back(std::move(line)); }
  std::vector<std::string> lines;
};

std::string Hex(std::uint32_t colour) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kDigits[(colour >> shift) & 0xF]);
  return out;
}

std::string ColourText(std::uint32_t colour) {
  if (colour == kOutsideStrip) return "off the strip (reads as white)";
  return FormatText("%s (red %d, green %d, blue %d)",
                    {Hex(colour), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF});
}

// Why a digit cell holds no digit, or "" when it does.
std::string CellProblem(const CaptureStrip& strip, int cell_x, int code,
                        bool (*lit)(const CaptureStrip&, int, int)) {
  if (GlyphChar(code) != 'x') return "";
  if (code == kNoDigitCode && lit(strip, cell_x, 3)) {
    return FormatText("digit cell at %d: its pixel (0,3) at column %d is lit, so it holds no digit",
                      {cell_x, cell_x});
  }
  if (code == kNoDigitCode) {
    return FormatText(
        "digit cell at %d: its pixel (5,3) at column %d is dark, so it holds no digit",
        {cell_x, cell_x + 5});
  }
  return FormatText("digit cell at %d: its sample pixels give code %d, which is no digit",
                    {cell_x, code});
}

std::string ExplainGField(const CaptureStrip& strip, int x) {
  const GFieldParts parts = ReadGField(strip, x);
  const std::string probe = FormatText("probe (%d,3) %s", {x + 13, ColourText(parts.probe)});
  if (parts.mode == GColourMode::kNone) {
    return probe + ": neither red nor green reaches 128, so no field starts here";
  }
  const bool green = parts.mode == GColourMode::kGreen;
  auto lit = green ? GreenLit : RedLit;
  std::string out = probe + (green ? ": green mode" : ": red mode");
  out += FormatText(", text \"%s\"", {parts.Text()});
  if (!parts.point_lit) {
    out += FormatText("; the decimal point pixel (%d,9) is dark", {x + 23});
  }
  for (const auto& [cell_x, code] :
       {std::pair{x + 8, parts.first_code}, std::pair{x + 32, parts.second_code}}) {
    const std::string problem = CellProblem(strip, cell_x, code, lit);
    if (!problem.empty()) out += "; " + problem;
  }
  return out;
}

std::string ExplainSpeedField(const CaptureStrip& strip, int x, const SpeedField& field) {
  std::string out = FormatText("text \"%s\"", {std::string_view(field.text, 3)});
  if (field.value != kInvalidReading) return out;
  const std::string_view text(field.text, 3);
  if (text == "   ") return out + "; all three cells are blank (no red byte reaches 81)";
  for (int cell = 0; cell < 3; ++cell) {
    const int cell_x = x + cell * 12;
    const std::string problem = CellProblem(strip, cell_x, SpeedGlyph(strip, cell_x), SpeedLit);
    if (!problem.empty()) out += "; " + problem;
  }
  if (text.find(' ') != std::string_view::npos && text.find_first_not_of(' ') < text.rfind(' ')) {
    out += "; a blank follows a digit";
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      static const char kDigits[] = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kDigits[byte >> 4]);
      out.push_back(kDigits[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

// G readouts are tenths, the speed whole numbers; 9999 stands for unreadable, as in the program.
std::string ReadingText(float value, bool whole) {
  if (value == kInvalidReading) return "9999";
  return FormatText(whole ? "%.0f" : "%.1f", {value});
}

int RunDecode(const std::vector<std::string>& args) {
  Options options;
  if (auto status = ParseOptions(args, options)) return *status;

  std::string error;
  const auto bytes = ReadFile(options.path, error);
  if (!bytes) {
    std::fprintf(stderr, "kestrova-cli decode: %s\n", error.c_str());
    return kExitBadInput;
  }
  const StripBmpResult bmp = ParseStripBmp(*bytes);
  if (!bmp.ok) {
    std::fprintf(stderr, "kestrova-cli decode: %s is not a 640 x 10, 24-bit strip BMP: %s\n",
                 options.path.c_str(), bmp.error.c_str());
    return kExitBadInput;
  }
  const CaptureStrip strip = bmp.image.View();

  FieldPositions& at = options.positions;
  Readouts readouts;
  CollectingOutput calibration;
  if (options.calibrate) CalibrateFields(strip, at, readouts, calibration);
  const std::string trace = DecodeReadouts(strip, at, readouts);
  const SpeedField speed = DecodeSpeedField(strip, at.speed_x);

  if (options.json) {
    std::string out = "{";
    out += "\"vertical\":" + ReadingText(readouts.vertical, false);
    out += ",\"lateral\":" + ReadingText(readouts.lateral, false);
    out += ",\"acceleration\":" + ReadingText(readouts.acceleration, false);
    out += ",\"speed\":" + ReadingText(readouts.speed, true);
    out += ",\"speed_trace\":" + JsonString(trace);
    if (options.calibrate) {
      out += FormatText(",\"shunts\":[%d,%d,%d,%d]",
                        {at.speed_x, at.vertical_x, at.lateral_x, at.acceleration_x});
      out += ",\"list\":[";
      for (std::size_t i = 0; i < calibration.lines.size(); ++i) {
        if (i > 0) out += ",";
        out += JsonString(calibration.lines[i]);
      }
      out += "]";
    }
    out += "}\n";
    std::fputs(out.c_str(), stdout);
    return kExitOk;
  }

  std::string out;
  AppendFormatted(out, "%s: positions %s speed %d, vertical %d, lateral %d, acceleration %d\n",
                  {options.path, options.calibrate ? "found by calibration:" : "given:", at.speed_x,
                   at.vertical_x, at.lateral_x, at.acceleration_x});
  const struct {
    const char* name;
    int x;
    float value;
  } g_fields[] = {{"vertical", at.vertical_x, readouts.vertical},
                  {"lateral", at.lateral_x, readouts.lateral},
                  {"acceleration", at.acceleration_x, readouts.acceleration}};
  for (const auto& field : g_fields) {
    AppendFormatted(
        out, "%-12s at %4d: %-5s %s\n",
        {field.name, field.x, ReadingText(field.value, false), ExplainGField(strip, field.x)});
  }
  AppendFormatted(out, "%-12s at %4d: %-5s %s\n",
                  {"speed", at.speed_x, ReadingText(readouts.speed, true),
                   ExplainSpeedField(strip, at.speed_x, speed)});
  AppendFormatted(out, "speed trace: \"%s\"\n", {trace});
  out += readouts.AllValid() ? "all four readouts read: a recording would store this sample\n"
                             : "not all four readouts read: a recording would store nothing\n";
  if (options.calibrate) {
    out += "calibration list:\n";
    for (const std::string& line : calibration.lines) out += "  " + line + "\n";
  }
  std::fputs(out.c_str(), stdout);
  return kExitOk;
}

const bool kRegistered = Register({"decode", kUsage,
                                   "reads the four readouts from a strip snapshot and explains "
                                   "each field (--calibrate searches for the fields first)",
                                   RunDecode});

}  // namespace
}  // namespace kestrova::cli
