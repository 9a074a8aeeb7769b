// Kept apart from the loop so that a build using a scripted reader does not need the decoder.
#include "recognition/decode.h"
#include "recording/pass_reader.h"
#include "recording/recording_loop.h"

namespace kestrova {
namespace {

class RecognitionReader final : public PassReader {
 public:
  void Calibrate(const CaptureStrip& strip, FieldPositions& positions, Readouts& readouts,
                 CalibrationOutput& output) override {
    CalibrateFields(strip, positions, readouts, output);
  }
  void Decode(const CaptureStrip& strip, const FieldPositions& positions,
              Readouts& readouts) override {
    DecodeReadouts(strip, positions, readouts);  // the speed trace is for calibration only
  }
};

}  // namespace

PassReader& RecognitionPassReader() {
  static RecognitionReader reader;  // stateless
  return reader;
}

RecordingLoop::RecordingLoop(SampleStore& store, FieldPositions& positions, Readouts& readouts,
                             RunFlags& flags, RecordingPlatform& platform, RecordingWindow& window)
    : RecordingLoop(store, positions, readouts, flags, platform, window, RecognitionPassReader()) {}

}  // namespace kestrova
