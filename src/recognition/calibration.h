#pragma once
// Finds where the four readout fields lie on the strip by sliding each position one column at a
// time until its field decodes. The speed field is searched leftwards from column 199, then each
// G field rightwards from just past the field before it. Progress is shown as text on the
// simulator's window; the speed search and a summary are listed in the main window.

#include <functional>
#include <string>
#include <string_view>

#include "pixels/capture_strip.h"
#include "recognition/readouts.h"

namespace kestrova {

// Where calibration shows its progress and its list lines.
class CalibrationOutput {
 public:
  virtual ~CalibrationOutput() = default;
  // Draws text onto the captured window, in that window's coordinates.
  virtual void PaintText(int x, int y, std::string_view text) = 0;
  // Appends one line to the end of the main window's list.
  virtual void AppendListLine(std::string line) = 0;
};

// Decodes at the given positions into the readouts and returns the speed trace.
using ReadoutDecoder = std::function<std::string(const FieldPositions&, Readouts&)>;

// Moves all four positions; `readouts` holds the decode of the last position tried.
void CalibrateFields(const ReadoutDecoder& decode, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output);

// The same, decoding the given strip.
void CalibrateFields(const CaptureStrip& strip, FieldPositions& positions, Readouts& readouts,
                     CalibrationOutput& output);

}  // namespace kestrova
