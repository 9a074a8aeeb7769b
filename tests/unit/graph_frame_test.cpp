// Pictures other than the window's: another size, a time scale of their own (kestrova-cli's plot
// --size and --fit), and the annotated plot built around them.

#include <gtest/gtest.h>

#include <memory>

#include "graph/graph_render.h"
#include "graph/software_canvas.h"
#include "plot_annotation.h"

namespace kestrova {
namespace {

std::unique_ptr<SampleStore> Ride() {
  auto store = std::make_unique<SampleStore>();
  for (int k = 0; k <= 400; ++k) {
    store->slots[k] =
        Sample{k * 1000, 1.0f + (k % 7) * 0.3f, -0.5f + (k % 5) * 0.2f, 0.1f, 40.0f + k % 30};
  }
  store->count = 400;
  return store;
}

SoftwareCanvas Draw(const SampleStore& store, const GraphFrame& frame, GraphResult* result) {
  SoftwareCanvas canvas(frame.width, frame.height);
  GraphView view;
  GraphInputs inputs;
  inputs.shown[kSpeed] = true;
  *result = RenderGraph(store, inputs, canvas, view, {}, SeriesDrawing::kReduced, frame);
  return canvas;
}

TEST(GraphFrame, ALargerPictureExtendsTheWindowsPictureWithoutChangingIt) {
  const auto store = Ride();
  GraphResult window_result, wide_result;
  const SoftwareCanvas window = Draw(*store, {}, &window_result);
  for (const GraphFrame frame :
       {GraphFrame{1280, 480}, GraphFrame{640, 1000}, GraphFrame{900, 700}}) {
    GraphResult result;
    const SoftwareCanvas large = Draw(*store, frame, &result);
    int differing = 0;
    // The window's picture ends at column 639: a line to a point beyond it ends differently.
    for (int y = 0; y < SoftwareCanvas::kHeight; ++y) {
      for (int x = 0; x < SoftwareCanvas::kWidth - 1; ++x) {
        differing += large.Pixel(x, y) != window.Pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << frame.width << "x" << frame.height;
    EXPECT_EQ(result.view_start_caption, window_result.view_start_caption);
  }
  // The grid goes on to the bottom of a taller picture.
  const SoftwareCanvas tall = Draw(*store, {640, 1000}, &wide_result);
  EXPECT_EQ(tall.Pixel(600, 320 + 30 * 22), GraphInputs{}.colors[kGridColor]);
  EXPECT_EQ(Draw(*store, {1280, 480}, &wide_result).width(), 1280);
  EXPECT_EQ(wide_result.time_span_caption, "Time Scale    Graph = 560.50 Seconds");
}

TEST(GraphFrame, ATimeScaleOfItsOwnReplacesTheSlidersAndIsCaptioned) {
  const auto store = Ride();
  GraphResult result;
  const SoftwareCanvas fitted = Draw(*store, {640, 480, 640.0f / 399000}, &result);
  EXPECT_EQ(result.time_span_caption, "Time Scale    Graph = 399.00 Seconds");
  // The last sample (399 s) lies at the right edge: the speed series (dark blue) reaches it.
  bool speed_at_edge = false;
  for (int y = 0; y < SoftwareCanvas::kHeight; ++y) {
    speed_at_edge |= fitted.Pixel(639, y) == GraphInputs{}.colors[kSpeedSeriesColor];
  }
  EXPECT_TRUE(speed_at_edge);
}

TEST(PlotAnnotation, TheGraphIsPastedUnchangedBetweenTheBands) {
  const auto store = Ride();
  GraphResult result;
  const SoftwareCanvas graph = Draw(*store, {}, &result);
  cli::PlotFacts facts{"ride.ksv", GraphInputs{}, GraphView{}, true};
  facts.view.time_scale = TimeScaleFor(150);
  const SoftwareCanvas annotated = cli::AnnotatePlot(graph, facts);
  ASSERT_EQ(annotated.height(),
            graph.height() + cli::kAnnotationTopBand + cli::kAnnotationBottomBand);
  for (int y = 0; y < graph.height(); ++y) {
    for (int x = 0; x < graph.width(); ++x) {
      ASSERT_EQ(annotated.Pixel(x, y + cli::kAnnotationTopBand), graph.Pixel(x, y));
    }
  }
}

TEST(PlotAnnotation, TimeTicksAreRoundStepsAtLeastTheGivenPixelsApart) {
  const struct {
    float pixels_per_ms;
    double step_ms;
  } cases[] = {
      {1.0f, 100},                    // 100 ms is 100 px
      {0.07f, 1000},                  // 1 s is 70 px
      {0.0699f, 2000},                // 1 s falls just short
      {640.0f / 280250, 60000},       // the default scale: a minute
      {640.0f / 86400000, 18000000},  // a day across: five hours
      {1e-9f, 86400000.0 * 811},      // beyond: whole days
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::TimeTickStep(c.pixels_per_ms, 70), c.step_ms) << c.pixels_per_ms;
  }
}

}  // namespace
}  // namespace kestrova
