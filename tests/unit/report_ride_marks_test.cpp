// The ride report's picture: airtime shaded behind the lines, peaks marked where the series plots
// them, in the window's picture and in a wider one with a time scale of its own.

#include <gtest/gtest.h>

#include <memory>

#include "graph/software_canvas.h"
#include "report/ride_marks.h"

namespace kestrova {
namespace {

constexpr Color kShade = RideMarksStyle{}.airtime_shade;

// 1 G everywhere except two airtime moments: -0.5 G from 2.0 s to 3.0 s, -0.2 G from 6.0 to
// 6.5 s; a vertical peak of 3.5 G at 4.0 s. One sample every 100 ms for 10 s.
std::unique_ptr<SampleStore> TwoHills() {
  auto store = std::make_unique<SampleStore>();
  for (int i = 0; i <= 100; ++i) {
    const std::int32_t t = 100 * i;
    float v = 1.0f;
    if (t >= 2000 && t < 3000) v = -0.5f;
    if (t >= 6000 && t < 6500) v = -0.2f;
    if (t == 4000) v = 3.5f;
    store->slots[i] = Sample{t, v, 0.0f, 0.0f, 40.0f};
  }
  store->count = 101;
  return store;
}

bool ColumnHas(const SoftwareCanvas& canvas, int x, Color color) {
  for (int y = 0; y < SoftwareCanvas::kHeight; ++y) {
    if (canvas.Pixel(x, y) == color) return true;
  }
  return false;
}

TEST(RenderRidePicture, AirtimeIsShadedBehindTheLinesAndPeaksAreMarked) {
  const auto store = TwoHills();
  const RideReport report = ComputeRideReport(*store);
  GraphInputs in;
  const GraphFrame frame{900, 480, 900 / 10'000.0f};  // the whole ride across 900 pixels
  const OverlaidRide ride{store.get(), 0, "hills.ksv"};
  SoftwareCanvas canvas(frame.width, frame.height);
  GraphView view;
  RenderRidePicture({&ride, 1}, report, in, canvas, view, frame);
  EXPECT_EQ(view.time_scale, frame.time_scale);
  const auto column = [&](double ms) { return static_cast<int>(ms * view.time_scale); };

  // Shaded from 2.0 s to 3.0 s (the sample after the moment's last) and 6.0 to 6.5 s only.
  for (int x = 0; x < frame.width; ++x) {
    const bool inside =
        (x >= column(2000) && x < column(3000)) || (x >= column(6000) && x < column(6500));
    EXPECT_EQ(ColumnHas(canvas, x, kShade), inside) << x;
  }
  // The grid and the series lie over the shade.
  const int mid = column(2500);
  EXPECT_EQ(canvas.Pixel(mid, 320 + 15),
            in.colors[kVerticalSeriesColor]);                     // -0.5 G plots 15 rows below zero
  EXPECT_EQ(canvas.Pixel(mid, 320 - 30), in.colors[kGridColor]);  // the 1 G grid line

  // The 3.5 G peak: a diamond in the marker colour around the point, its label beside it.
  const int px = column(4000), py = 320 - 105;
  EXPECT_EQ(canvas.Pixel(px, py - 4), 0x000000u);
  EXPECT_EQ(canvas.Pixel(px + 4, py), 0x000000u);
  int label_ink = 0;
  for (int y = py - 15; y < py - 2; ++y) {
    for (int x = px + 7; x < px + 7 + 4 * 6; ++x) label_ink += canvas.Pixel(x, y) == 0x000000;
  }
  EXPECT_GT(label_ink, 30);
}

TEST(RenderRidePicture, NoAirtimeNoShade) {
  auto store = TwoHills();
  RideReportOptions options;
  options.airtime_below = -1.0f;
  const RideReport report = ComputeRideReport(*store, options);
  const OverlaidRide ride{store.get(), 0, "hills.ksv"};
  SoftwareCanvas canvas;
  GraphView view;
  RenderRidePicture({&ride, 1}, report, GraphInputs{}, canvas, view);
  for (int x = 0; x < 640; ++x) EXPECT_FALSE(ColumnHas(canvas, x, kShade)) << x;
}

}  // namespace
}  // namespace kestrova
