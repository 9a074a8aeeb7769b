#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_strip.h"
#include "recognition/calibration.h"
#include "recognition/decode.h"

namespace kestrova::ridesim {
namespace {

// Three bytes a pixel, rows without padding, black at the start. Surface and Capture are views of
// the same bytes: what is painted through one is read through the other without a copy, and
// neither may outlive the strip.
class Strip {
 public:
  Strip() : bytes_(kStripWidth * kStripHeight * 3, 0) {}
  PixelSurface Surface() { return {bytes_.data(), kStripWidth * 3, kStripWidth, kStripHeight}; }
  CaptureStrip Capture() const { return {bytes_.data(), kStripWidth * 3}; }
  // Channel 1 is green and channel 2 red, as the colour checks below use them.
  std::uint8_t Byte(int x, int y, int channel) const {
    return bytes_[(y * kStripWidth + x) * 3 + channel];
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

class SilentOutput : public CalibrationOutput {
 public:
  void PaintText(int, int, std::string_view) override {}
  void AppendListLine(std::string) override {}
};

TEST(HudStrip, CalibrationFindsShiftedFieldsAndReadsTheValues) {
  struct Case {
    int shift;
    HudValues values;
  };
  const Case cases[] = {
      {0, {10, 0, 1, 45}},      {0, {-7, 23, -14, 0}},    {-30, {39, -26, 30, 7}},
      {28, {-99, 99, -5, 999}}, {-171, {5, -5, 25, 120}}, {101, {49, -20, 19, 58}},
  };
  for (const Case& c : cases) {
    Strip strip;
    PaintHudChanges(strip.Surface(), ShiftedLayout(c.shift), std::nullopt, c.values);
    FieldPositions positions;
    Readouts readouts;
    SilentOutput output;
    CalibrateFields(strip.Capture(), positions, readouts, output);
    const HudLayout expected = ShiftedLayout(c.shift);
    if (expected[kSpeed] <= 199) {  // the speed search starts at 199
      EXPECT_EQ(InFieldOrder(positions), InFieldOrder(expected)) << c.shift;
    }
    DecodeReadouts(strip.Capture(), expected, readouts);
    EXPECT_FLOAT_EQ(readouts[kVertical], c.values.vertical / 10.0f) << c.shift;
    EXPECT_FLOAT_EQ(readouts[kLateral], c.values.lateral / 10.0f) << c.shift;
    EXPECT_FLOAT_EQ(readouts[kAcceleration], c.values.acceleration / 10.0f) << c.shift;
    EXPECT_FLOAT_EQ(readouts[kSpeed], static_cast<float>(c.values.speed)) << c.shift;
  }
}

TEST(HudStrip, StrongGValuesAreRedAndStillRead) {
  Strip strip;
  const HudLayout layout = ShiftedLayout(0);
  PaintHudChanges(strip.Surface(), layout, std::nullopt, HudValues{26, -25, -30, 50});
  const CaptureStrip capture = strip.Capture();
  // The colour probe of each field: red mode has a dark green byte.
  EXPECT_LT(strip.Byte(layout[kVertical] + 13, 3, 1), 128);
  EXPECT_GE(strip.Byte(layout[kVertical] + 13, 3, 2), 128);
  EXPECT_GE(strip.Byte(layout[kLateral] + 13, 3, 1), 128) << "-2.5 is still green";
  EXPECT_FLOAT_EQ(DecodeGField(capture, layout[kVertical]), 2.6f);
  EXPECT_FLOAT_EQ(DecodeGField(capture, layout[kLateral]), -2.5f);
  EXPECT_FLOAT_EQ(DecodeGField(capture, layout[kAcceleration]), -3.0f);
}

TEST(HudStrip, RepaintsOnlyChangedFieldsAndLeavesTheRestAlone) {
  Strip strip;
  const HudLayout layout = ShiftedLayout(0);
  const HudValues first{10, 0, 0, 40};
  PaintHudChanges(strip.Surface(), layout, std::nullopt, first);
  // Another program paints its indicator at the left of the strip.
  const PixelSurface surface = strip.Surface();
  FillRect(surface, {0, 0, 19, 9}, 0x000000FF);

  EXPECT_EQ(PaintHudChanges(surface, layout, first, first).count, 0);
  HudValues second = first;
  second.lateral = 3;
  second.speed = 41;
  const RepaintedFields repainted = PaintHudChanges(surface, layout, first, second);
  ASSERT_EQ(repainted.count, 2);
  EXPECT_EQ(repainted.rects[0].x, layout[kSpeed]);
  EXPECT_EQ(repainted.rects[1].x, layout[kLateral]);
  for (int x = 0; x < 19; ++x) EXPECT_EQ(strip.Byte(x, 0, 2), 0xFF) << "indicator kept at " << x;
  EXPECT_FLOAT_EQ(DecodeGField(strip.Capture(), layout[kLateral]), 0.3f);
}

}  // namespace
}  // namespace kestrova::ridesim
