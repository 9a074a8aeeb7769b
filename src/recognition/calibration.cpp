#include "recognition/calibration.h"

#include <cstdint>

#include "recognition/decode.h"
#include "text/format.h"

namespace kestrova {

namespace {

// The speed search starts just left of this column and goes down to -1.
constexpr std::int32_t kSpeedSearchStart = 200;
// Each G search starts this far right of the field before it (the first try is one further).
constexpr std::int32_t kFieldSpacing = 32;
// A summary is listed only when the last field was left on the strip.
constexpr std::int32_t kSummaryLimit = 640;

struct GSearch {
  Channel channel;           // the field searched, whose readout ends the search
  Channel previous;          // the field it starts from
  std::int32_t go_on_up_to;  // a failed try at this position or left of it is followed by another
  const char* progress_format;
  int progress_y;
};

constexpr GSearch kGSearches[3] = {
    {kVertical, kSpeed, 600, "Shunt2 = %d    ", 40},
    {kLateral, kVertical, 620, "Shunt3 = %d    ", 60},
    {kAcceleration, kLateral, 630, "Shunt4 = %d    ", 80},
};

}  // namespace

void CalibrateFields(const ReadoutDecoder& decode, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output) {
  // Speed: leftwards, listing every try so the user can see what each column read.
  positions[kSpeed] = kSpeedSearchStart;
  do {
    --positions[kSpeed];
    output.PaintText(0, 20, FormatText("Shunt1 = %d    ", {positions[kSpeed]}));
    std::string line = decode(positions, readouts);
    AppendFormatted(line, " %d", {positions[kSpeed]});
    output.AppendListLine(std::move(line));
    if (readouts[kSpeed] != kInvalidReading) break;
  } while (positions[kSpeed] >= 0);

  // G fields: rightwards, each from just past the one before. Every search tries at least once,
  // even when it starts beyond its bound.
  for (const GSearch& search : kGSearches) {
    std::int32_t& position = positions[search.channel];
    position = positions[search.previous] + kFieldSpacing;
    do {
      ++position;
      output.PaintText(0, search.progress_y, FormatText(search.progress_format, {position}));
      decode(positions, readouts);
      if (readouts[search.channel] != kInvalidReading) break;
    } while (position <= search.go_on_up_to);
  }

  if (positions[kAcceleration] >= kSummaryLimit) return;
  output.AppendListLine(FormatText("Shunt1=%d", {positions[kSpeed]}));
  output.AppendListLine(FormatText("Shunt2=%d", {positions[kVertical]}));
  output.AppendListLine(FormatText("Shunt3=%d", {positions[kLateral]}));
  output.AppendListLine(FormatText("Shunt4=%d", {positions[kAcceleration]}));
}

void CalibrateFields(const CaptureStrip& strip, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output) {
  CalibrateFields([&strip](const FieldPositions& at,
                           Readouts& into) { return DecodeReadouts(strip, at, into); },
                  positions, readouts, output);
}

}  // namespace kestrova
