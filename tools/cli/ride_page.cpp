/*
 * Assembles ride reports and their picture into one standalone HTML document. RidePageHtml writes
 * the parts in page order: head, title, the figure with the PNG inlined as base64 and its caption,
 * then a table made from the same rows the text report prints. Each helper returns a piece of
 * markup that is appended as it is. File names, row labels and cells pass through HtmlEscape on
 * the way. The list of rides must not be empty, because the caption reads the first one.
 */
#include "ride_page.h"

#include <algorithm>
#include <cstdio>

#include "graph/ride_marks.h"
#include "graph/ride_overlay.h"
#include "recording_report.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

// The class names pair with those that Table, Caption and RidePageHtml write, so rename them on
// both sides. The page's policy admits inline styles only, which is why the sheet travels inside
// the page.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 20px 28px; color: #222;
       background: #fff; }
h1 { font-size: 22px; margin: 0 0 4px; }
p.files { margin: 0 0 14px; color: #555; }
main { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
table { border-collapse: collapse; font-size: 13px; margin-top: -3px; }
th, td { padding: 3px 10px; border-bottom: 1px solid #e2e2e2; text-align: left;
         white-space: nowrap; }
thead th { border-bottom: 2px solid #999; }
td.sub { padding-left: 26px; color: #666; }
figure { margin: 0; }
figure img { display: block; border: 1px solid #bbb; }
figcaption { font-size: 13px; margin-top: 8px; line-height: 1.7; max-width: 640px; }
.key { display: inline-block; width: 22px; height: 4px; vertical-align: middle;
       margin-right: 5px; }
.box { display: inline-block; width: 14px; height: 12px; vertical-align: middle;
       margin-right: 5px; border: 1px solid #bbb; }
.item { margin-right: 16px; white-space: nowrap; }
p.note { font-size: 12px; color: #666; max-width: 1100px; margin-top: 18px; }
)";

// Red sits in the lowest byte, so the bytes are printed from low to high: 0x00FF5A46 gives
// "#465aff". The top byte is ignored.
std::string CssColor(Color color) {
  // Seven characters and the terminating zero fill the buffer exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

// Accepts both separators, so "rides/a.csv" and "rides\a.csv" both give "a.csv"; a path without
// one comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Table(const std::vector<RideColumn>& rides) {
  const std::vector<RideRow> rows = RideReportRows(rides);
  std::string html = "<table>\n<thead><tr><th></th>";
  for (const RideColumn& ride : rides) html += "<th>" + HtmlEscape(BaseName(ride.file)) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const RideRow& row : rows) {
    if (row.label == "recording") continue;  // the file names head the columns
    // Two leading spaces are how RideReportRows marks a row that details the one above. HTML would
    // collapse them, so they are cut off and the "sub" class indents the cell instead.
    const bool sub = row.label.starts_with("  ");
    html += sub ? "<tr><td class=\"sub\">" : "<tr><th>";
    html += HtmlEscape(sub ? row.label.substr(2) : row.label);
    html += sub ? "</td>" : "</th>";
    for (const std::string& cell : row.cells) html += "<td>" + HtmlEscape(cell) + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

std::string Caption(const std::vector<RideColumn>& rides, const GraphInputs& in) {
  std::string html = "<figcaption>\n";
  for (std::size_t k = 0; k < rides.size(); ++k) {
    // A single ride needs no name here, as the heading already shows it.
    if (rides.size() > 1) html += "<b>" + HtmlEscape(BaseName(rides[k].file)) + "</b>: ";
    for (Channel c : kAllChannels) {
      if (!in.shown[c]) continue;
      // "vertical G"; a channel drawn in tens per grid line, "speed / 10".
      const ChannelInfo& info = kChannels[c];
      const std::string name = info.per_grid_line == 1
                                   ? FormatText("%s %s", {info.name, info.unit})
                                   : FormatText("%s / %d", {info.name, info.per_grid_line});
      // The index k picks the shade, so the rides have to be in the picture's order for key and
      // curve to agree.
      html += "<span class=\"item\"><span class=\"key\" style=\"background:" +
              CssColor(RideShade(in.SeriesColor(c), static_cast<int>(k))) + "\"></span>" + name +
              "</span>";
    }
    html += "<br>\n";
  }
  // The airtime shading and the peak marks are explained for the first ride only.
  const RideColumn& lead = rides.front();
  html += "<span class=\"item\"><span class=\"box\" style=\"background:" +
          CssColor(RideMarksStyle{}.airtime_shade) + "\"></span>airtime of " +
          HtmlEscape(BaseName(lead.file)) + " (vertical below " +
          FloatText(lead.report.airtime_below) + " G)</span>";
  html += "<span class=\"item\">&#9671; its peaks</span><br>\n";
  html +=
      "Time in seconds since the recording started; grid lines 1 G apart, limit lines "
      "in their own colours.\n</figcaption>\n";
  return html;
}

}  // namespace

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of three: 4 bytes reserve 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (n > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (n > 2) group |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k) {
      // A group of n bytes fills n + 1 digits and the rest is padding. The single byte 0x4D makes
      // the group 0x4D0000, whose first digits are 19 and 16, so the result is "TQ==".
      out.push_back(k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=');
    }
  }
  return out;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Calling it
// on its own output would do that: "&lt;" would turn into "&amp;lt;". Both quote characters are
// covered, so the result also fits inside an attribute such as the image's alt text.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string RidePageHtml(const std::vector<RideColumn>& rides, const GraphInputs& inputs,
                         const std::vector<std::uint8_t>& png, int width, int height) {
  // Joined unescaped; each use below escapes the list once.
  std::string names;
  for (const RideColumn& ride : rides) {
    if (!names.empty()) names += ", ";
    names += BaseName(ride.file);
  }
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Nothing may be fetched: the page carries all it shows.
  html +=
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "img-src data:; style-src 'unsafe-inline'\">\n";
  html += "<title>Ride report: " + HtmlEscape(names) + "</title>\n<style>" + kStyle +
          "</style>\n</head>\n<body>\n";
  html += "<h1>Ride report</h1>\n<p class=\"files\">" + HtmlEscape(names) + "</p>\n<main>\n";
  // The picture first: beside the table on a wide screen, above it on a narrow one.
  html += FormatText(
      "<figure>\n<img width=\"%d\" height=\"%d\" alt=\"The G forces of %s over "
      "time\" src=\"data:image/png;base64,%s\">\n",
      {width, height, HtmlEscape(names), Base64(png)});
  // The caption has to come before the closing tag of the figure that the image opened.
  html += Caption(rides, inputs) + "</figure>\n";
  html += Table(rides) + "</main>\n";
  html +=
      "<p class=\"note\">Each reading holds from its sample's time until the next sample's, so "
      "every duration is a sum of sample intervals and the last sample counts for nothing. "
      "A peak's time is that of the first sample reaching it. Readings that are not numbers "
      "count as unreadable and are never a peak. Speeds are as the simulator showed them "
      "(mph, or km/h with --kph); the distance is estimated from them.</p>\n";
  return html + "</body>\n</html>\n";
}

}  // namespace kestrova::cli
