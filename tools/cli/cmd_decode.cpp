// kestrova-cli decode: reads a strip snapshot the way a recording would and explains each field,
// so that a user can find out why a recording reads nothing.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channels.h"
#include "cli_command.h"
#include "json_text.h"
#include "load_recording.h"
#include "output_file.h"
#include "recognition/calibration.h"
#include "recognition/decode.h"
#include "recognition/strip_bmp.h"
#include "recognition/strip_layout.h"
#include "text/format.h"
#include "text/kept_names.h"
#include "text/utf8_path.h"

namespace kestrova::cli {
namespace {

// Far beyond any file a strip snapshot can be; stops a wrong argument from filling memory.
constexpr std::streamoff kMaxFileBytes = std::streamoff{64} * 1024 * 1024;
// Positions as far off the strip as anyone would type; larger ones are surely a mistake.
constexpr long kMaxPosition = 100000;

// One readout per channel, each read from a field of its own.
const std::string kFieldsWord = CountWord(kChannelCount);

// The defaults shown come from a default FieldPositions, the same that Options starts with, so the
// help follows a change there. kFieldsWord has to be initialised before this.
const OptionSpec kFieldsOption = {
    .name = "--fields",
    .value_name = "S1,S2,S3,S4",
    .help = FormatText(
        "the strip columns where the speed, vertical, lateral and acceleration fields start, %s "
        "whole numbers (default %d,%d,%d,%d, as a new installation has)",
        {kFieldsWord, FieldPositions{}[kSpeed], FieldPositions{}[kVertical],
         FieldPositions{}[kLateral], FieldPositions{}[kAcceleration]}),
    .former_name = "--shunts"};
const OptionSpec kCalibrateOption = {
    "--calibrate", "",
    "search for the fields first, as a recording's first pass does, and print the calibration "
    "list; not with --fields"};
const OptionSpec kJsonOption = {
    "--json", "",
    "print one JSON object: the " + kFieldsWord +
        " readouts (9999 for one that did not read), the speed trace and, with --calibrate, the "
        "positions found and the list"};

const std::string kSummary =
    "read the " + kFieldsWord + " readouts from a strip snapshot and explain each field";
const std::string kDetails =
    "STRIP.bmp is a 640 x 10, 24-bit BMP of the top rows of the simulator's screen, for example "
    "cropped from a screenshot with: convert shot.png -crop 640x10+0+0 +repage -type TrueColor "
    "BMP3:strip.bmp\n"
    "The fields are read where --fields puts them, or where --calibrate finds them the way a "
    "recording's first pass does. For each field decode says what it read and, when a field does "
    "not read, which pixel stopped it.\n"
    "Exit status 0 when all " +
    kFieldsWord +
    " readouts read (a recording would store the sample), 3 when not, 2 when the file is no "
    "strip, 1 for a wrong command line.";

// summary and details are views into the strings above, which must come first and stay alive. The
// operand limits keep their defaults of one, which is why ReadOptions may take operands[0]
// unchecked.
const CommandSyntax kSyntax = {
    .name = "decode",
    .operands = "STRIP.bmp",
    .summary = kSummary,
    .details = kDetails,
    .options = {&kFieldsOption, &kCalibrateOption, &kJsonOption},
    .examples = {"kestrova-cli decode strip.bmp --calibrate",
                 "kestrova-cli decode strip.bmp --fields 171,300,400,500 --json"},
};

struct Options {
  std::string path;
  // Keeps the default columns when --fields is absent; with --calibrate these are the values
  // handed to the search.
  FieldPositions positions;
  bool calibrate = false;
  bool json = false;
};

bool ParseFieldPositions(std::string_view text, FieldPositions& positions) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  // An empty part counts too, so "171,,400,500" passes here and fails at ParseInteger.
  if (parts.size() != kFieldOrder.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto value = ParseInteger(parts[i], -kMaxPosition, kMaxPosition);
    if (!value) return false;
    // The user's order is that of kFieldOrder, which maps each place to its channel. On a later
    // bad part the earlier positions are already written, so a caller must not use them after
    // false.
    positions[kFieldOrder[i]] = static_cast<std::int32_t>(*value);
  }
  return true;
}

// Returns an exit status on a usage error, nullopt when the options are good.
std::optional<int> ReadOptions(const ParsedArgs& parsed, Options& options) {
  options.path = parsed.operands[0];
  options.calibrate = parsed.Has(kCalibrateOption);
  options.json = parsed.Has(kJsonOption);
  // A malformed list is reported before the clash with --calibrate is looked at.
  if (const std::string* fields = parsed.Value(kFieldsOption)) {
    if (!ParseFieldPositions(*fields, options.positions)) {
      return UsageError(kSyntax, "--fields takes " + kFieldsWord +
                                     " whole numbers separated by commas, e.g. 171,300,400,500");
    }
    if (options.calibrate) {
      return UsageError(kSyntax,
                        "--calibrate searches for the positions itself; leave out --fields");
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::string& error) {
  if (std::string why = WhyUnreadable(path); !why.empty()) {
    error = "cannot read " + path + ": " + why;
    return std::nullopt;
  }
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  // The file was opened at its end, so this is its size, known before memory is set aside for it.
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileBytes) {
    error = path + " is far too large for a strip snapshot";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  // Asks for exactly the size found, so a file that has become shorter since fails here. An empty
  // file passes with no bytes and is left for ParseStripBmp to judge.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

// Receives what the calibration would show: painted text is dropped, list lines are kept in the
// order they come.
class CollectingOutput : public CalibrationOutput {
 public:
  void PaintText(int, int, std::string_view) override {}
  void AppendListLine(std::string line) override { lines.push_back(std::move(line)); }
  std::vector<std::string> lines;
};

std::string ColourText(std::uint32_t colour) {
  // Tested first because this value is a marker, not a colour to be split into parts. Otherwise
  // red is the low byte: 0x100B08 reads as red 8, green 11, blue 16.
  if (colour == kOutsideStrip) return "off the strip (reads as white)";
  return FormatText(
      "%s (red %d, green %d, blue %d)",
      {"0x" + HexText(colour, 6), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF});
}

// Why a digit cell holds no digit, or "" when it does.
std::string CellProblem(const CaptureStrip& strip, int cell_x, int code,
                        bool (*lit)(const CaptureStrip&, int, int)) {
  if (GlyphChar(code) != 'x') return "";
  // kNoDigitCode covers two faults, a lit pixel where the cell must be dark and a dark one where
  // it must be lit. The lit one is tested first, so it is the one named when both hold. `lit` has
  // to be the test for the field's own colour, or the wrong pixel gets the blame. The pair in the
  // message is a place within the cell; the column after it is counted on the strip.
  if (code == kNoDigitCode && lit(strip, cell_x + kCellEmptyColumn, kCellMarkerRow)) {
    return FormatText(
        "digit cell at %d: its pixel (%d,%d) at column %d is lit, so it holds no digit",
        {cell_x, kCellEmptyColumn, kCellMarkerRow, cell_x + kCellEmptyColumn});
  }
  if (code == kNoDigitCode) {
    return FormatText(
        "digit cell at %d: its pixel (%d,%d) at column %d is dark, so it holds no digit",
        {cell_x, kCellPresentColumn, kCellMarkerRow, cell_x + kCellPresentColumn});
  }
  return FormatText("digit cell at %d: its sample pixels give code %d, which is no digit",
                    {cell_x, code});
}

std::string ExplainGField(const CaptureStrip& strip, int x) {
  const GFieldParts parts = ReadGField(strip, x);
  const std::string probe =
      FormatText("probe (%d,%d) %s", {x + kGProbeColumn, kGProbeRow, ColourText(parts.probe)});
  // Ends here because the mode chooses the test for a lit pixel; without one the point and the
  // digits cannot be judged.
  if (parts.mode == GColourMode::kNone) {
    return probe + ": neither red nor green reaches 128, so no field starts here";
  }
  const bool green = parts.mode == GColourMode::kGreen;
  auto lit = green ? GreenLit : RedLit;
  std::string out = probe + (green ? ": green mode" : ": red mode");
  out += FormatText(", text \"%s\"", {parts.Text()});
  // Faults are added one after another instead of stopping at the first, so one run can name the
  // point and both digit cells.
  if (!parts.point_lit) {
    out += FormatText("; the decimal point pixel (%d,%d) is dark", {x + kGPointColumn, kGPointRow});
  }
  for (const auto& [cell_x, code] : {std::pair{x + kGFirstDigitColumn, parts.first_code},
                                     std::pair{x + kGSecondDigitColumn, parts.second_code}}) {
    const std::string problem = CellProblem(strip, cell_x, code, lit);
    if (!problem.empty()) out += "; " + problem;
  }
  return out;
}

std::string ExplainSpeedField(const CaptureStrip& strip, int x, const SpeedField& field) {
  // The text is taken as exactly three characters, without relying on a terminating zero.
  std::string out = FormatText("text \"%s\"", {std::string_view(field.text, 3)});
  if (field.value != kInvalidReading) return out;
  const std::string_view text(field.text, 3);
  if (text == "   ") return out + "; all three cells are blank (no red byte reaches 81)";
  for (int cell = 0; cell < 3; ++cell) {
    const int cell_x = x + kSpeedCellColumns[cell];
    // The cell is read again for its code, since the text shows just the resulting character.
    const std::string problem = CellProblem(strip, cell_x, SpeedGlyph(strip, cell_x), SpeedLit);
    if (!problem.empty()) out += "; " + problem;
  }
  // Blanks may lead but not follow. For " 12" the first non-blank is at 1 and the last blank at 0,
  // so nothing is said; for "1 2" they are at 0 and 1, and the fault is named. The first test is
  // needed because rfind gives npos without a blank, which is larger than any index and would make
  // the comparison true.
  if (text.find(' ') != std::string_view::npos && text.find_first_not_of(' ') < text.rfind(' ')) {
    out += "; a blank follows a digit";
  }
  return out;
}

// G readouts are tenths, the speed whole numbers; 9999 stands for unreadable, as in the program.
std::string ReadingText(float value, bool whole) {
  // An exact comparison works because kInvalidReading is a marker that is stored, not a computed
  // value.
  if (value == kInvalidReading) return "9999";
  return FormatText(whole ? "%.0f" : "%.1f", {value});
}

// What decode found in a strip: where it read the fields, what each read and why one did not.
struct DecodeExplanation {
  std::string path;
  bool calibrated = false;
  // The columns that were really read: those from the options, or what calibration made of them.
  FieldPositions at;
  Readouts readouts{};
  std::string speed_trace{};
  struct Field {
    std::string_view name;
    int x;
    std::string reading;  // ReadingText
    std::string why;      // the field's explanation
  };
  std::vector<Field> fields{};             // vertical, lateral, acceleration, speed
  std::vector<std::string> calibration{};  // the calibration list, with --calibrate
};

DecodeExplanation ExplainStrip(const CaptureStrip& strip, const Options& options) {
  DecodeExplanation e;
  e.path = options.path;
  e.calibrated = options.calibrate;
  e.at = options.positions;
  // A reference, so the positions that CalibrateFields changes are the ones decoded below and
  // reported to the user.
  FieldPositions& at = e.at;
  if (options.calibrate) {
    CollectingOutput calibration;
    CalibrateFields(strip, at, e.readouts, calibration);
    e.calibration = std::move(calibration.lines);
  }
  // Must follow the calibration, because it reads at the positions in `at` and the readouts are to
  // belong to those.
  e.speed_trace = DecodeReadouts(strip, at, e.readouts);
  for (const Channel c : {kVertical, kLateral, kAcceleration}) {
    // The reading comes from DecodeReadouts, while the reason is worked out by a second look at
    // the same strip and column. Both must use the same position, or the reason would not fit the
    // reading.
    e.fields.push_back(
        {kChannels[c].name, at[c], ReadingText(e.readouts[c], false), ExplainGField(strip, at[c])});
  }
  // Speed stands apart because it is a whole number and has three cells with a layout and lit test
  // of their own.
  e.fields.push_back({kChannels[kSpeed].name, at[kSpeed], ReadingText(e.readouts[kSpeed], true),
                      ExplainSpeedField(strip, at[kSpeed], DecodeSpeedField(strip, at[kSpeed]))});
  return e;
}

std::string ExplanationText(const DecodeExplanation& e) {
  const FieldPositions& at = e.at;
  std::string out;
  AppendFormatted(out, "%s: positions %s speed %d, vertical %d, lateral %d, acceleration %d\n",
                  {e.path, e.calibrated ? "found by calibration:" : "given:", at[kSpeed],
                   at[kVertical], at[kLateral], at[kAcceleration]});
  for (const DecodeExplanation::Field& field : e.fields) {
    AppendFormatted(out, "%-12s at %4d: %-5s %s\n",
                    {field.name, field.x, field.reading, field.why});
  }
  AppendFormatted(out, "speed trace: \"%s\"\n", {e.speed_trace});
  // The same AllValid test sets the exit status in RunDecode, so the sentence and the status
  // agree.
  out += e.readouts.AllValid()
             ? "all " + kFieldsWord + " readouts read: a recording would store this sample\n"
             : "not all " + kFieldsWord + " readouts read: a recording would store nothing\n";
  if (e.calibrated) {
    out += "calibration list:\n";
    for (const std::string& line : e.calibration) out += "  " + line + "\n";
  }
  return out;
}

std::string ExplanationJson(const DecodeExplanation& e) {
  Json json;
  const Readouts& r = e.readouts;
  // The readings as the program stores them: 9999 for one that did not read.
  for (const Channel c : kAllChannels) {
    // Goes through ReadingText so that JSON and plain text carry the same digits: one decimal for
    // G readings, none for speed.
    json[std::string(kChannels[c].name)] = JsonNumberText(ReadingText(r[c], c == kSpeed));
  }
  json[kDecodeSpeedTraceKey] = e.speed_trace;
  // These two keys are present just with --calibrate, so a script has to allow for their absence.
  if (e.calibrated) {
    json[kDecodePositionsKey] = InFieldOrder(e.at);
    json[kDecodeListKey] = e.calibration;
  }
  return JsonLine(json);
}

int RunDecode(const ParsedArgs& parsed) {
  Options options;
  // Tests whether a status is there, not its value; nullopt means go on.
  if (auto status = ReadOptions(parsed, options)) return *status;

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
  // View refers to the pixels held by bmp, which therefore has to live until the explanation is
  // built.
  const DecodeExplanation explanation = ExplainStrip(bmp.image.View(), options);
  const int printed =
      PrintToStdout(options.json ? ExplanationJson(explanation) : ExplanationText(explanation));
  // A failed print outranks the decode result, so status 3 means that the explanation did get out.
  if (printed != kExitOk) return printed;
  // The status tells a script whether a recording would have stored the sample.
  return explanation.readouts.AllValid() ? kExitOk : kExitNotAllRead;
}

// Runs while the program's static objects are set up, after kSyntax in this file, whose address is
// handed over.
const bool kRegistered = Register({&kSyntax, RunDecode});

}  // namespace
}  // namespace kestrova::cli
