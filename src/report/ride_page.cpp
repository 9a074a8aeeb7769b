/*
 * Puts the report together as one HTML string, appended from top to bottom: head, verdicts,
 * figure, table, acceptance section, notes, footer, then the data and the scripts. Most helpers
 * return finished HTML, while RideNotes returns plain text that Figure escapes. Figure leaves the
 * chart's element empty, to be filled in the browser from the JSON near the end of the body. The
 * set must hold at least one ride, since the first gives the speed unit, the airtime threshold and
 * the caption's name.
 */
#include "report/ride_page.h"

#include <string>

#include "kestrova_version.h"
#include "report/acceptance_charts.h"
#include "report/recording_summary.h"
#include "report/ride_marks.h"
#include "report/ride_report_text.h"
#include "ride_page_assets.h"
#include "text/format.h"

namespace kestrova {
namespace {

namespace assets = page_assets;

// Cuts after the last separator of either kind, so "rides/a\b.csv" gives "b.csv"; a path without
// one comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The length of the well-formed UTF-8 character at text[at], or 0 when the byte there starts none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // A byte past the end reads as 0, which no continuation range admits, so a character cut off at
  // the end of the text fails the checks below without reading out of bounds.
  const auto byte = [&](std::size_t k) {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  const auto follows = [&](std::size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(k) >= low && byte(k) <= high;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The second byte's range narrows for two leads: after E0 it starts at A0, since lower values
    // would be overlong, and after ED it ends at 9F, which shuts out the surrogates U+D800 to
    // U+DFFF. The euro sign, E2 82 AC, takes the full range and gives 3.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return follows(1, low, high) && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F0 the second byte starts at 90 to rule out overlong forms, and after F4 it ends at
    // 8F, so nothing above U+10FFFF passes.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

std::string Table(const RideSet& set) {
  const std::vector<RideColumn> columns = set.Columns();
  std::string html = "<table class=\"figures\">\n<thead><tr><th></th>";
  for (const RideColumn& ride : columns) {
    html += "<th>" + HtmlEscape(BaseName(ride.file)) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (const RideRow& row : RideReportRows(columns)) {
    // The file names head the columns; the verdicts stand under the title.
    if (row.kind == RideRow::Kind::kRecording || row.kind == RideRow::Kind::kVerdict) continue;
    const bool sub = row.kind == RideRow::Kind::kDetail;
    html += sub ? "<tr><td class=\"sub\">" : "<tr><th>";
    html += HtmlEscape(row.label);
    html += sub ? "</td>" : "</th>";
    for (const std::string& cell : row.cells) html += "<td>" + HtmlEscape(cell) + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

// What the reader should know about a ride's lines: a file read only in part, no samples, a
// reduction, readings that are not numbers.
std::vector<std::string> RideNotes(const AnalysedRide& ride) {
  std::vector<std::string> notes;
  const std::string name = BaseName(ride.column.file);
  const RideReport& report = ride.column.report;
  if (!ride.load_note.empty()) notes.push_back(name + ": " + ride.load_note + ".");
  if (report.samples == 0) notes.push_back(name + " holds no samples: it has no lines.");
  if (report.samples > kPageFullSamples) {
    notes.push_back(FormatText(
        "%s has %d samples, more than the page carries (%d): each of its lines shows the lowest "
        "and highest reading of each of %d equal spans of its time, and the cursor reads those.",
        {name, report.samples, kPageFullSamples, kPageColumns}));
  }
  if (const int unreadable = report.UnreadableTotal(); unreadable > 0) {
    notes.push_back(FormatText(
        "%s has %d readings that are not numbers: its lines have gaps there.", {name, unreadable}));
  }
  return notes;
}

// Each ride's verdict, green within the limits, red beyond them, grey when not judged, each
// named when there are several; the line that says where the limits come from beside them.
std::string Verdicts(const std::vector<AnalysedRide>& rides) {
  std::string html = "<div class=\"verdicts\">\n";
  std::string source;
  for (const AnalysedRide& ride : rides) {
    const RideColumn& column = ride.column;
    // A ride without a verdict is passed over; one with a verdict must also carry its acceptance
    // result, which is read below for the limits.
    if (!column.verdict) continue;
    const std::optional<bool>& within = column.verdict->within;
    html += "<p class=\"verdict ";
    // Three states: the empty optional is tested first, because only a judged ride has a value to
    // dereference.
    html += !within ? "not-judged" : *within ? "within" : "beyond";
    html += "\">";
    if (rides.size() > 1) html += HtmlEscape(BaseName(column.file)) + ": ";
    html += HtmlEscape(column.verdict->text) + "</p>\n";
    if (source.empty()) source = LimitsSourceText(column.acceptance->limits);
  }
  // Without any verdict the source is still empty, and the div opened above is dropped with it.
  if (source.empty()) return "";
  return html + "<p class=\"verdict-source\">" + HtmlEscape(source) + "</p>\n</div>\n";
}

std::string Figure(const std::vector<AnalysedRide>& rides) {
  const RideColumn& lead = rides.front().column;
  std::string html =
      "<figure>\n<div id=\"chart\" role=\"img\" aria-label=\"The G forces and the speed of the "
      "rides over time\"></div>\n<figcaption>\n"
      "<noscript><p>The chart needs JavaScript; the figures below do not.</p></noscript>\n"
      "<span id=\"span\"></span> <span class=\"hint\">Drag across the chart to zoom into a time "
      "range, double-click it to see the whole ride; click a channel in the legend to hide or "
      "show it.</span><br>\n";
  // The box takes the same default shade that RidePageData sends for the chart, so the key and the
  // bands agree.
  html += "<span class=\"box\" style=\"background:" + CssColor(RideMarksStyle{}.airtime_shade) +
          "\"></span>airtime of " + HtmlEscape(BaseName(lead.file)) + " (" +
          AirtimeCondition(lead.report.airtime_below, lead.mph) +
          "); &#9671; the peaks with their value and time; limit lines in their colours. "
          "Time in seconds since " +
          HtmlEscape(BaseName(lead.file)) + " started";
  if (rides.size() > 1) {
    html += "; the other rides lined up with it";
    std::string how;
    for (const AnalysedRide& ride : rides) {
      if (!ride.column.line_up || ride.column.line_up->how == RideLineUp::How::kLead) continue;
      how += (how.empty() ? ": " : "; ") + HtmlEscape(BaseName(ride.column.file)) + " " +
             HtmlEscape(LineUpText(*ride.column.line_up));
    }
    // No ride had a line-up to describe, so the wording comes from the alignment moments: they are
    // starts if every align_ms is its ride's first sample time, or 0 for an empty store. Rides
    // starting at 0 and 500 ms with align_ms 0 and 2000 give "at the chosen moments".
    if (how.empty()) {
      bool at_starts = true;
      for (const AnalysedRide& ride : rides) {
        at_starts =
            at_starts &&
            ride.align_ms == (ride.store->CountInStore() > 0 ? ride.store->slots[0].time : 0);
      }
      how = at_starts ? " at their starts" : " at the chosen moments";
    }
    html += how + ", in lighter shades";
  }
  html += ".\n";
  std::string notes;
  for (const AnalysedRide& ride : rides) {
    for (const std::string& note : RideNotes(ride)) notes += "<br>" + HtmlEscape(note) + "\n";
  }
  if (!notes.empty()) html += "<span class=\"notes\">" + notes + "</span>";
  return html + "</figcaption>\n</figure>\n";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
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
        // A whole character is copied at once and the loop goes on past it, skipping the single
        // step at the bottom. A bad byte advances by one only, so E2 82 followed by "A" gives two
        // U+FFFD and then the "A".
        if (const std::size_t length = Utf8Length(text, at); length > 0) {
          out.append(text.substr(at, length));
          at += length;
          continue;
        }
        out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is no character
    }
    ++at;
  }
  return out;
}

GraphInputs PageInputs(const PerChannel<ChannelLimits>& limits) {
  GraphInputs inputs = kDefaultGraphInputs;
  inputs.limits = limits;
  return inputs;
}

std::string RidePageHtml(const RideSet& set, PageWriter writer) {
  const std::vector<AnalysedRide>& rides = set.rides;
  const GraphInputs inputs = PageInputs(set.options.figures.limits);
  // Joined unescaped: the title and the files line each escape the whole string, and escaping here
  // too would escape the ampersands twice.
  std::string names;
  for (const AnalysedRide& ride : rides) {
    if (!names.empty()) names += ", ";
    names += BaseName(ride.column.file);
  }
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Nothing may be fetched, and no script runs but the two the page was built with.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src ";
  html += assets::kScriptHashes;
  // Inline styles must stay allowed for the two style elements and for the style attribute of
  // Figure's colour box.
  html += "; style-src 'unsafe-inline'; img-src data:\">\n";
  html += "<title>Ride report: " + HtmlEscape(names) + "</title>\n";
  html += "<style>\n/* uPlot ";
  html += assets::kUplotVersion;
  html += ", MIT licence: see the end of the page */\n";
  html += assets::kUplotStyle;
  html += "\n</style>\n<style>\n";
  html += assets::kPageStyle;
  html += "</style>\n</head>\n<body>\n";
  html += "<h1>Ride report</h1>\n" + Verdicts(rides);
  html += "<p class=\"files\">" + HtmlEscape(names) + "</p>\n";
  html += Figure(rides) + Table(set) + AcceptanceSectionHtml(rides, inputs);
  html +=
      "<p class=\"note\">Each reading holds from its sample's time until the next sample's, so "
      "every duration is a sum of sample intervals and the last sample counts for nothing. "
      "A peak's time is that of the first sample reaching it. Readings that are not numbers "
      "count as unreadable and are never a peak. Speeds are as the simulator showed them, in ";
  html += ChannelUnit(kSpeed, rides.front().column.mph);
  html += "; the distance is estimated from them.</p>\n";
  html += "<footer>\n<p>Written by ";
  html += writer == PageWriter::kWindow ? "Kestrova " : "kestrova-cli ";
  html += KESTROVA_VERSION;
  html += ". The chart is drawn with uPlot ";
  html += assets::kUplotVersion;
  html += ", under the MIT licence:</p>\n<details><summary>uPlot's licence</summary><pre>";
  html += HtmlEscape(assets::kUplotLicence);
  html += "</pre></details>\n</footer>\n";
  html += "<script type=\"application/json\" id=\"ride-data\">";
  html += JsonForScriptElement(RidePageData(rides, inputs));
  // Scripts run in the order they stand, so the chart's element, the data and uPlot are in place
  // before the page's own script. Nothing may be added between a script's tags and its text, not
  // even a line break, because a hash in the policy covers the element's exact content. The JSON
  // is a data block that the browser does not run.
  html += "</script>\n<script>";
  html += assets::kUplotScript;
  html += "</script>\n<script>";
  html += assets::kPageScript;
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace kestrova
