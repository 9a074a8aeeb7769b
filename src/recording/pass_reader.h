#pragma once
// How the recording loop turns a captured strip into readouts: field calibration and decoding.
// The program reads with the recognition subsystem; tests can script the readouts instead.

#include "pixels/capture_strip.h"
#include "recognition/calibration.h"
#include "recognition/readouts.h"

namespace kestrova {

class PassReader {
 public:
  virtual ~PassReader() = default;
  // Moves the field positions to where the fields lie on `strip`, showing progress on `output`.
  virtual void Calibrate(const CaptureStrip& strip, FieldPositions& positions, Readouts& readouts,
                         CalibrationOutput& output) = 0;
  // Decodes the four readouts at `positions`; unreadable ones become kInvalidReading.
  virtual void Decode(const CaptureStrip& strip, const FieldPositions& positions,
                      Readouts& readouts) = 0;
};

// The reader of the program: CalibrateFields and DecodeReadouts of the recognition subsystem.
PassReader& RecognitionPassReader();

}  // namespace kestrova
