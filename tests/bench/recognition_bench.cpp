// Speed of the readout decoder (once per recording pass) and of a worst-case field calibration
// (every position of every search tried, as on a strip with no field anywhere).

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "recognition/calibration.h"
#include "recognition/decode.h"
#include "recognition/strip_image.h"
#include "recognition/strip_painter.h"

namespace {

using namespace kestrova;

// Discards the output but passes each text to DoNotOptimize, so the compiler cannot drop the work
// of building it.
class NoOutput : public CalibrationOutput {
 public:
  void PaintText(int, int, std::string_view text) override { benchmark::DoNotOptimize(text); }
  void AppendListLine(std::string line) override { benchmark::DoNotOptimize(line); }
};

// The x positions 171, 300, 400 and 500 must stay equal to those BM_DecodeReadouts passes to the
// decoder.
StripImage FourFields() {
  StripImage strip;
  PaintSpeedField(strip.Surface(), 171, 123, kHudSpeed, kHudBackground);
  PaintGField(strip.Surface(), 300, 2.3f, kHudGreen, kHudBackground);
  PaintGField(strip.Surface(), 400, -1.5f, kHudRed, kHudBackground);
  PaintGField(strip.Surface(), 500, 0.4f, kHudGreen, kHudBackground);
  return strip;
}

void BM_DecodeReadouts(benchmark::State& state) {
  const StripImage strip = FourFields();
  FieldPositions at;
  at[kSpeed] = 171;
  Readouts readouts;
  for (auto _ : state) {
    std::string trace = DecodeReadouts(strip.View(), at, readouts);
    benchmark::DoNotOptimize(trace);
    benchmark::DoNotOptimize(readouts);
  }
  if (!readouts.AllValid()) state.SkipWithError("the painted strip did not decode");
}
BENCHMARK(BM_DecodeReadouts);

void BM_DecodeReadoutsBlackStrip(benchmark::State& state) {
  const StripImage strip;
  Readouts readouts;
  for (auto _ : state) {
    std::string trace = DecodeReadouts(strip.View(), FieldPositions{}, readouts);
    benchmark::DoNotOptimize(trace);
  }
}
BENCHMARK(BM_DecodeReadoutsBlackStrip);

// Positions and readouts are made anew in each iteration, so no pass can start from fields an
// earlier one found. Their construction is therefore part of the measured time.
void CalibrateRepeatedly(benchmark::State& state, const StripImage& strip) {
  NoOutput output;
  for (auto _ : state) {
    FieldPositions positions;
    Readouts readouts;
    CalibrateFields(strip.View(), positions, readouts, output);
    benchmark::DoNotOptimize(positions);
  }
}

// A black strip: 201 + 570 + 1 + 1 tries.
void BM_CalibrateFieldsNoFieldAnywhere(benchmark::State& state) {
  // The temporary strip lives until the call returns, so the reference stays valid for the whole
  // loop. The tries add up to 773 per iteration.
  CalibrateRepeatedly(state, StripImage{});
}
BENCHMARK(BM_CalibrateFieldsNoFieldAnywhere)->Unit(benchmark::kMicrosecond);

void BM_CalibrateFieldsFourFields(benchmark::State& state) {
  // The strip is painted once, before the timed loop starts, so painting is not measured.
  CalibrateRepeatedly(state, FourFields());
}
BENCHMARK(BM_CalibrateFieldsFourFields)->Unit(benchmark::kMicrosecond);

}  // namespace
