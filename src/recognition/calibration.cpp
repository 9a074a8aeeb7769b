#include "recognition/calibration.h"

#include <cstddef>
#include <cstdint>

#include "recognition/decode.h"
#include "text/format.h"
#include "text/kept_names.h"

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
    {kVertical, kSpeed, 600, kCalibrationProgressFormats[1], 40},
    {kLateral, kVertical, 620, kCalibrationProgressFormats[2], 60},
    {kAcceleration, kLateral, 630, kCalibrationProgressFormats[3], 80},
};

}  // namespace

void CalibrateFields(const ReadoutDecoder& decode, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output) {
  // Speed: leftwards, listing every try so the user can see what each column read.
  positions[kSpeed] = kSpeedSearchStart;
  do {
    --positions[kSpeed];
    output.PaintText(0, 20, FormatText(kCalibrationProgressFormats[0], {positions[kSpeed]}));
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
  for (std::size_t i = 0; i < kFieldOrder.size(); ++i) {
    output.AppendListLine(FormatText(kCalibrationListFormats[i], {positions[kFieldOrder[i]]}));
  }
}

void CalibrateFields(const CaptureStrip& strip, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output) {
  CalibrateFields([&strip](const FieldPositions& at,
                           Readouts& into) { return DecodeReadouts(strip, at, into); },
                  positions, readouts, output);
}

}  // namespace kestrova
