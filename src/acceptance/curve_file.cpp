/*
 * Reads a CSV text into limit curves, starting from the published set and replacing the sides the
 * text gives. ParseLimitCurveFile takes the text line by line, SplitFields cuts and trims the
 * fields, and ReadPoint validates them and yields one point. Points collect per side in a separate
 * array and move into the result only after the last line has passed. The first fault therefore
 * ends the parse with `ok` false and the published curves still in place.
 */
#include "acceptance/curve_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "text/format.h"

namespace kestrova {
namespace {

constexpr std::array<std::string_view, 4> kColumns = {"axis", "side", "duration_s", "g"};

std::string_view Trim(std::string_view text) {
  // Lines are cut at '\n' alone, so counting '\r' as blank is what makes CR LF line ends work.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char can hold for bytes
           // above 127.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<Channel> ReadAxis(std::string_view text) {
  for (Channel axis : kAcceptanceAxes) {
    if (SameLetters(text, AxisName(axis)) || SameLetters(text, kChannels[axis].name)) return axis;
  }
  return std::nullopt;
}

std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be consumed, so "1.5s" is refused. from_chars also refuses a leading '+'
  // but does parse "inf" and "nan", hence the finite check.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields = SplitText(line, ',');
  for (std::string_view& field : fields) field = Trim(field);
  return fields;
}

struct Fault {
  int line;
  std::string text;
};

// One point from the fields of a line, or what is wrong with it.
std::optional<std::string> ReadPoint(const std::vector<std::string_view>& fields, AxisSide& side,
                                     CurvePoint& point) {
  // Runs before anything else so that the indexing of fields 0 to 3 below is valid. An empty field
  // counts as missing: "Gz,+,,3" names duration_s.
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (c >= fields.size() || fields[c].empty()) {
      return FormatText("missing column %s (%s)", {kColumns[c], kCurveFileHeader});
    }
  }
  if (fields.size() > kColumns.size()) {
    return FormatText("more than 4 columns (%s)", {kCurveFileHeader});
  }
  const auto axis = ReadAxis(fields[0]);
  if (!axis) {
    return FormatText("unknown axis '%s' (Gz, Gy or Gx)", {PrintableExcerpt(fields[0])});
  }
  if (fields[1] != "+" && fields[1] != "-") {
    return FormatText("side '%s' is neither + nor -", {PrintableExcerpt(fields[1])});
  }
  // Set before the numbers are read because the message about the sign of g names the side.
  // `point` is written only when every check has passed.
  side = {*axis, fields[1] == "+" ? Side::kPositive : Side::kNegative};
  const auto duration = ReadNumber(fields[2]);
  if (!duration) {
    return FormatText("duration_s '%s' is not a number", {PrintableExcerpt(fields[2])});
  }
  if (*duration < 0) return FormatText("negative duration %s s", {PrintableExcerpt(fields[2])});
  if (*duration > kCurveLongestS) {
    return FormatText("duration %s s is longer than an hour (%.0f s), more than a ride lasts",
                      {PrintableExcerpt(fields[2]), kCurveLongestS});
  }
  const auto g = ReadNumber(fields[3]);
  if (!g) return FormatText("g '%s' is not a number", {PrintableExcerpt(fields[3])});
  // Zero is refused on both sides.
  if (side.side == Side::kPositive ? *g <= 0 : *g >= 0) {
    return FormatText("g %s for %s: the limit of a + side is above 0, of a - side below 0",
                      {PrintableExcerpt(fields[3]), SideName(side)});
  }
  if (std::fabs(*g) > kCurveMostG) {
    return FormatText("g %s lies outside -%.0f .. %.0f G, more than anyone rides",
                      {PrintableExcerpt(fields[3]), kCurveMostG, kCurveMostG});
  }
  point = {*duration, *g};
  return std::nullopt;
}

}  // namespace

CurveFileResult ParseLimitCurveFile(std::string_view text, std::string_view source) {
  CurveFileResult result;
  result.curves = PublishedLimitCurves();
  std::array<std::vector<CurvePoint>, kAcceptanceSides> read;
  std::array<std::string, kAcceptanceSides> last_duration;  // as written, for the message
  const auto fail = [&](int line, const std::string& message) {
    result.line = line;
    result.message = line > 0 ? FormatText("line %d: %s", {line, message}) : message;
    return result;
  };
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first field, and neither the header nor an axis
  // name would match.
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  bool first_line = true;
  // The count goes up for blank and comment lines too, so it matches the line an editor shows.
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // Without a final line end the rest of the text is the last line, and removing all of it ends
    // the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    // The exchange comes first, so the first line with content uses up the chance whether or not
    // it is a header. A header further down is read as a point and fails on its axis. Only the
    // first field is compared.
    if (std::exchange(first_line, false) && SameLetters(fields[0], kColumns[0])) continue;
    AxisSide side;
    CurvePoint point;
    if (auto fault = ReadPoint(fields, side, point)) return fail(number, *fault);
    const auto s = static_cast<std::size_t>(SideIndex(side));
    // Order is checked per side, so lines of different sides may be mixed: +Gz at 1 s followed by
    // +Gy at 0.5 s is accepted. LimitAt's binary search depends on ascending durations.
    if (!read[s].empty() && point.duration_s <= read[s].back().duration_s) {
      return fail(number,
                  FormatText("durations out of order: %s s after %s s for %s",
                             {PrintableExcerpt(fields[2]), last_duration[s], SideName(side)}));
    }
    if (read[s].size() >= static_cast<std::size_t>(kCurveMostPoints)) {
      return fail(number,
                  FormatText("more than %d points for %s", {kCurveMostPoints, SideName(side)}));
    }
    read[s].push_back(point);
    last_duration[s] = PrintableExcerpt(fields[2]);
  }
  bool any = false;
  for (std::size_t s = 0; s < read.size(); ++s) {
    // Skipping sides without points keeps their published curve; LimitAt reads the first point and
    // must never get an empty curve.
    if (read[s].empty()) continue;
    any = true;
    result.from_file[s] = true;
    result.curves[s] = {std::move(read[s]), std::string(source)};
  }
  // A text with only a header, comments or blank lines ends here.
  if (!any) return fail(0, FormatText("no curve points (%s)", {kCurveFileHeader}));
  result.ok = true;
  return result;
}

}  // namespace kestrova
