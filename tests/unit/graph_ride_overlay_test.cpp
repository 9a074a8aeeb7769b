// Several recordings in one picture: one recording is the graph's own picture, further ones lie in
// lighter shades where their alignment puts them, and a legend names them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph/ride_overlay.h"
#include "graph/software_canvas.h"

namespace kestrova {
namespace {

// A ride of one sample per 100 ms: vertical G climbs 0.1 G per sample from 1 G, lateral stays at
// -1 G, starting at `start_ms`.
std::unique_ptr<SampleStore> Ride(std::int32_t start_ms, int samples = 300) {
  auto store = std::make_unique<SampleStore>();
  for (int i = 0; i < samples; ++i) {
    store->slots[i] =
        Sample{start_ms + 100 * i, 1.0f + 0.1f * static_cast<float>(i % 30), -1.0f, 0.5f, 40.0f};
  }
  store->count = samples;
  return store;
}

int CountPixels(const SoftwareCanvas& canvas, Color color, int left = 0, int right = 640) {
  int n = 0;
  for (int y = 0; y < SoftwareCanvas::kHeight; ++y) {
    for (int x = left; x < right; ++x) n += canvas.Pixel(x, y) == color;
  }
  return n;
}

TEST(RideShade, FurtherRecordingsAreEverLighter) {
  EXPECT_EQ(RideShade(0x000080, 0), 0x000080u);
  EXPECT_EQ(RideShade(0x000080, 1), 0x7373B9u);  // 45% of the way to white in each part
  EXPECT_EQ(RideShade(0xFFFFFF, 3), 0xFFFFFFu);
  for (Color color : {0x000080u, 0x808000u, 0x00FFFFu, 0xA00000u}) {
    for (int index = 1; index < 4; ++index) {
      const Color darker = RideShade(color, index - 1), lighter = RideShade(color, index);
      EXPECT_NE(lighter, darker) << std::hex << color << " " << index;
      for (int shift = 0; shift <= 16; shift += 8) {
        EXPECT_GE((lighter >> shift) & 0xFF, (darker >> shift) & 0xFF);
      }
    }
  }
}

TEST(FirstSlotFor, TheLastSampleAtOrBeforeTheStart) {
  const auto store = Ride(1000, 5);  // 1000, 1100 .. 1400
  const struct {
    std::int64_t start;
    std::int32_t slot;
  } cases[] = {{0, 0}, {1000, 0}, {1099, 0}, {1100, 1}, {1350, 3}, {99999, 4}};
  for (const auto& c : cases) EXPECT_EQ(FirstSlotFor(*store, c.start), c.slot) << c.start;
}

TEST(RenderRides, OneRecordingIsTheGraphsOwnPicture) {
  const auto store = Ride(40);
  GraphInputs settings[3];
  settings[1].time_scale_position = 0;
  settings[1].time_position = 17;
  settings[2].shown[kAcceleration] = settings[2].shown[kSpeed] = true;
  settings[2].abs_lat = true;
  for (const GraphInputs& in : settings) {
    SoftwareCanvas alone, overlaid;
    GraphView alone_view, overlaid_view;
    const GraphResult expected = RenderGraph(*store, in, alone, alone_view);
    const OverlaidRide ride{store.get(), 40, "ride.ksv"};
    const GraphResult got = RenderRides({&ride, 1}, in, overlaid, overlaid_view);
    EXPECT_EQ(overlaid.pixels(), alone.pixels());
    EXPECT_EQ(got.view_start_caption, expected.view_start_caption);
    EXPECT_EQ(overlaid_view.view_start_time, alone_view.view_start_time);
  }
}

// The same ride recorded 2 s later: aligned at their starts it hides under the first; aligned at
// the same recording time it lies 2 s to the right, in the lighter shade.
TEST(RenderRides, FurtherRecordingsLieWhereTheirAlignmentPutsThem) {
  const auto first = Ride(0);
  const auto later = Ride(2000);
  GraphInputs in;
  in.time_scale_position = 100;  // 1.5^-10: about 0.0173 pixels per ms, 34 pixels for 2 s
  in.shown[kLateral] = false;
  const Color shade = RideShade(in.colors[kVerticalSeriesColor], 1);
  const int legend_left = 440;  // the legend stays right of here
  struct Case {
    std::int32_t align_first, align_later;
    bool shade_visible;
  } cases[] = {{0, 2000, false}, {0, 0, true}, {500, 2500, false}};
  for (const Case& c : cases) {
    const OverlaidRide rides[] = {{first.get(), c.align_first, "first.ksv"},
                                  {later.get(), c.align_later, "later.ksv"}};
    SoftwareCanvas canvas;
    GraphView view;
    RenderRides(rides, in, canvas, view);
    EXPECT_EQ(CountPixels(canvas, shade, 0, legend_left) > 0, c.shade_visible) << c.align_later;
    EXPECT_GT(CountPixels(canvas, in.colors[kVerticalSeriesColor], 0, legend_left), 100)
        << c.align_later;
  }

  // Shifted 2 s to the right: the lighter ride's first point is at column trunc(2000 * scale).
  const OverlaidRide rides[] = {{first.get(), 0, "first.ksv"}, {later.get(), 0, "later.ksv"}};
  SoftwareCanvas canvas;
  GraphView view;
  RenderRides(rides, in, canvas, view);
  const int column = static_cast<int>(2000 * static_cast<double>(view.time_scale));
  EXPECT_EQ(CountPixels(canvas, shade, 0, column), 0);
  EXPECT_GT(CountPixels(canvas, shade, column, column + 2), 0);
}

TEST(RenderRides, TheLegendNamesEveryRecording) {
  const auto first = Ride(0);
  GraphInputs in;
  SoftwareCanvas one_name, two_names;
  GraphView view;
  const OverlaidRide rides[] = {{first.get(), 0, "Monday_run.ksv"},
                                {first.get(), 0, "Tuesday_run.ksv"}};
  RenderRides({rides, 2}, in, two_names, view);
  const OverlaidRide renamed[] = {{first.get(), 0, "Monday_run.ksv"},
                                  {first.get(), 0, "Tuesday_XXX.ksv"}};
  RenderRides({renamed, 2}, in, one_name, view);
  // The names are text in the top right corner, in the text colour on the background.
  int differing = 0, ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 440; x < 640; ++x) {
      differing += one_name.Pixel(x, y) != two_names.Pixel(x, y);
      ink += two_names.Pixel(x, y) == 0x000000;
    }
  }
  EXPECT_GT(differing, 20);
  EXPECT_GT(ink, 200);
  // Both rows carry their own shade of the vertical series beside the name.
  EXPECT_GT(CountPixels(two_names, in.colors[kVerticalSeriesColor], 440, 640), 0);
  EXPECT_GT(CountPixels(two_names, RideShade(in.colors[kVerticalSeriesColor], 1), 440, 640), 0);
}

}  // namespace
}  // namespace kestrova
