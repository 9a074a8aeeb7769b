#include "graph/graph_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/bitmap_font.h"
#include "graph/software_canvas.h"
#include "support/recording_canvas.h"

namespace kestrova {
namespace {

using Lines = std::vector<std::string>;

void Put(SampleStore& store, int slot, std::int32_t time, float v, float lat, float acc,
         float spd) {
  store.slots[slot] = Sample{time, v, lat, acc, spd};
}

// The calls after the last "pen" call that set `pen`, up to the next pen change.
Lines CallsAfterPen(const RecordingCanvas& canvas, const std::string& pen) {
  const Lines lines = canvas.Lines();
  auto it = std::find(lines.rbegin(), lines.rend(), "pen " + pen);
  if (it == lines.rend()) return {};
  auto end = std::find_if(it.base(), lines.end(),
                          [](const std::string& line) { return line.starts_with("pen "); });
  return Lines(it.base(), end);
}

Lines Take(const Lines& lines, std::size_t n) {
  return Lines(lines.begin(),
               lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size())));
}

struct Rendered {
  RecordingCanvas canvas;
  GraphView view;
  GraphResult result;
};

Rendered Render(const SampleStore& store, const GraphInputs& inputs) {
  Rendered r;
  r.result = RenderGraph(store, inputs, r.canvas, r.view);
  return r;
}

TEST(RenderGraph, PaintsBackgroundGridZeroAndLimitLinesThenTheLabels) {
  SampleStore store;
  GraphInputs in;  // the window's defaults: vertical and lateral shown
  Rendered r = Render(store, in);
  const Lines lines = r.canvas.Lines();
  EXPECT_EQ(Take(lines, 7),
            (Lines{"brush 0xFFFFFF", "fill 0,0,640,480", "pen 0xC0C0C0", "move 0,-280",
                   "line 640,-280", "move 0,-250", "line 640,-250"}));
  // 41 grid lines, the zero line, then the limit lines of vertical (49 -> row 172, -20 -> 380)
  // and lateral (19 and -19: 1.9 as a float lies just below 1.9, and the limit is truncated from
  // double precision).
  const auto after_grid = 3 + 41 * 2;
  EXPECT_EQ(lines[after_grid - 1], "line 640,920");
  EXPECT_EQ(Take(Lines(lines.begin() + after_grid, lines.end()), 13),
            (Lines{"pen 0x000000", "move 0,320", "line 640,320", "pen 0x0000FF", "move 0,172",
                   "line 640,172", "move 0,380", "line 640,380", "pen 0x00FF00", "move 0,263",
                   "line 640,263", "move 0,376", "line 640,376"}));
  // Then the 41 labels, -20 first; the label of n stands 6 pixels above the row where n G plots.
  const Lines labels = Take(Lines(lines.begin() + after_grid + 13, lines.end()), 41);
  ASSERT_EQ(labels.size(), 41u);
  EXPECT_EQ(labels[0], "text 0,914 \"-20\"");
  EXPECT_EQ(labels[19], "text 0,344 \"-1\"");
  EXPECT_EQ(labels[21], "text 0,284 \"1\"");
  EXPECT_EQ(labels[40], "text 0,-286 \"20\"");
}

// Every label on screen reads as if written alone on the background: no line wipes out a minus
// sign, whether the line is the grid's, the zero line or a limit at a whole number of G.
TEST(RenderGraph, LabelsStayWholeAboveEveryLine) {
  struct Case {
    int y_origin;
    PerChannel<ChannelLimits> limits;
    bool show_acc;
  };
  const Case cases[] = {
      {320, DefaultLimits(), false},  // a limit at -2 G
      {20,
       {{{-10, -30}, {-40, -50}, {-60, -70}, {}}},
       true},                                               // every negative label from -1 to -15
      {470, {{{100, 50}, {30, 10}, {0, -100}, {}}}, true},  // positive labels, one at the zero
  };
  for (const Case& c : cases) {
    SampleStore store;
    GraphInputs in;
    in.y_position = c.y_origin;
    in.shown[kAcceleration] = c.show_acc;
    in.limits = c.limits;
    SoftwareCanvas graph;
    GraphView view;
    RenderGraph(store, in, graph, view);
    for (int n = -20; n <= 20; ++n) {
      const int top = c.y_origin - 6 - 30 * n;
      if (top < 0 || top + kFontCellHeight > SoftwareCanvas::kHeight) continue;
      const std::string text = std::to_string(n);
      SoftwareCanvas alone;
      alone.SetBrushColor(in.colors[kBackgroundColor]);
      alone.PutText(0, top, text);
      for (int y = top; y < top + kFontCellHeight; ++y) {
        for (int x = 0; x < kFontCellWidth * static_cast<int>(text.size()); ++x) {
          ASSERT_EQ(graph.Pixel(x, y), alone.Pixel(x, y))
              << "label " << n << " at " << x << "," << y << ", origin " << c.y_origin;
        }
      }
    }
  }
}

TEST(RenderGraph, SeriesStepThroughSlotsUntilBeyondTheRightEdge) {
  SampleStore store;
  Put(store, 0, 0, 4.9f, -1.5f, 0.5f, 60);
  Put(store, 1, 640, 1, 0, 0, 0);  // exactly at 640.0: the series goes on
  Put(store, 2, 700, 2, 0, 0, 0);  // beyond: drawn (and clipped), then the series ends
  Put(store, 3, 800, 3, 0, 0, 0);
  Put(store, 4, 900, 4, 0, 0, 0);  // the pending slot
  store.count = 4;
  GraphInputs in;
  in.time_scale_position = 0;  // one pixel per millisecond
  in.shown[kAcceleration] = in.shown[kSpeed] = true;

  Rendered r = Render(store, in);
  // 4.9 G plots at row 173 while its limit line lies on 172: the sample's y is a 32-bit float.
  EXPECT_EQ(CallsAfterPen(r.canvas, "0x000080"),
            (Lines{"move 0,320", "line 0,173", "line 640,290", "line 700,260"}));
  EXPECT_EQ(Take(CallsAfterPen(r.canvas, "0x808000"), 2), (Lines{"move 0,320", "line 0,365"}));
  EXPECT_EQ(Take(CallsAfterPen(r.canvas, "0x008080"), 2), (Lines{"move 0,320", "line 0,305"}));
  // Speed 60 plots on the grid line labelled 6.
  EXPECT_EQ(Take(CallsAfterPen(r.canvas, "0xA00000"), 2), (Lines{"move 0,320", "line 0,140"}));

  in.abs_lat = true;
  Rendered abs = Render(store, in);
  EXPECT_EQ(Take(CallsAfterPen(abs.canvas, "0x808000"), 2), (Lines{"move 0,320", "line 0,275"}));
}

TEST(RenderGraph, ShowBoxesDecideSeriesAndLimitLines) {
  SampleStore store;
  GraphInputs in;
  in.shown[kVertical] = false;
  in.shown[kSpeed] = true;
  in.colors[kVerticalLimitColor] = 0x111111;  // vertical limit lines
  in.colors[kSpeedSeriesColor] = 0x222222;    // speed series
  Rendered r = Render(store, in);
  const Lines lines = r.canvas.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "pen 0x111111"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "pen 0x000080"), 0);
  // Speed has no limit lines: its pen is set once, for the series of the single slot 0.
  EXPECT_EQ(CallsAfterPen(r.canvas, "0x222222"), (Lines{"move 0,320", "line 0,320"}));
}

TEST(RenderGraph, PositionAtTheCountShowsOnlyThePendingSlot) {
  SampleStore store;
  for (int i = 0; i < 5; ++i) Put(store, i, 1000 * i, 1, 0, 0, 0);
  Put(store, 3, 3'725'400, 2, 0, 0, 0);  // the pending slot
  store.distance[3] = 12.34f;
  store.count = 3;
  GraphInputs in;
  in.shown[kLateral] = false;
  for (int position : {3, 7}) {  // a position above the count comes down to it
    in.time_position = position;
    Rendered r = Render(store, in);
    EXPECT_EQ(r.result.time_position_max, 3);
    EXPECT_EQ(r.result.time_position, 3);
    EXPECT_EQ(r.view.view_start_time, 3'725'400);
    EXPECT_EQ(r.result.view_start_caption, "Time  1: 2: 5   Estimated Distance 12.3 ");
    EXPECT_EQ(CallsAfterPen(r.canvas, "0x000080"), (Lines{"move 0,320", "line 0,260"}));
  }
}

TEST(RenderGraph, CaptionsAndViewState) {
  struct Case {
    int time_scale_position;
    const char* time_span_caption;
  };
  const Case cases[] = {
      {150, "Time Scale    Graph = 280.25 Seconds"},
      {0, "Time Scale    Graph = 0.64 Seconds"},
      {10, "Time Scale    Graph = 0.96 Seconds"},
      {200, "Time Scale    Graph = 2128.16 Seconds"},
  };
  SampleStore store;
  for (const Case& c : cases) {
    GraphInputs in;
    in.time_scale_position = c.time_scale_position;
    in.y_position = 250;
    Rendered r = Render(store, in);
    EXPECT_EQ(r.result.time_span_caption, c.time_span_caption);
    EXPECT_EQ(r.result.view_start_caption, "Time  0: 0: 0   Estimated Distance  0.0 ");
    EXPECT_EQ(r.view.time_scale, TimeScaleFor(c.time_scale_position));
    EXPECT_EQ(r.view.y_origin, 250);
    EXPECT_EQ(r.view.g_unit_pixels, 30.0f);
  }
  EXPECT_EQ(TimeScaleFor(0), 1.0f);
  EXPECT_FLOAT_EQ(TimeScaleFor(150), 0.0022836582f);

  GraphInputs in;
  GraphView view;
  RecordingCanvas canvas;
  EXPECT_EQ(RenderGraph(store, in, canvas, view, NumberStyle{','}).time_span_caption,
            "Time Scale    Graph = 280,25 Seconds");
}

TEST(RenderGraph, ValuesThatCannotBePixelsClipInsteadOfOverflowing) {
  SampleStore store;
  const float inf = std::numeric_limits<float>::infinity();
  Put(store, 0, -2'147'483'647 - 1, std::numeric_limits<float>::quiet_NaN(), inf, 1e30f, -inf);
  Put(store, 1, 2'147'483'647, 1e30f, -1e30f, 0, 0);
  store.count = 1;
  GraphInputs in;
  in.shown[kAcceleration] = in.shown[kSpeed] = true;
  in.time_scale_position = 0;
  in.y_position = 500;
  Rendered r = Render(store, in);  // the sanitizers watch every conversion
  EXPECT_EQ(CallsAfterPen(r.canvas, "0x000080"), (Lines{"move 0,500", "line 0,-134217728"}));
  EXPECT_EQ(CallsAfterPen(r.canvas, "0x808000"), (Lines{"move 0,500", "line 0,-134217728"}));
  EXPECT_EQ(CallsAfterPen(r.canvas, "0x008080"), (Lines{"move 0,500", "line 0,-134217728"}));
  EXPECT_EQ(CallsAfterPen(r.canvas, "0xA00000"), (Lines{"move 0,500", "line 0,134217728"}));

  // Time differences beyond 32 bits: from the lowest start time to the highest slot time.
  in.time_position = 0;
  store.count = 2;
  Put(store, 2, 0, 0, 0, 0, 0);
  Rendered wide = Render(store, in);
  EXPECT_EQ(CallsAfterPen(wide.canvas, "0x000080").back(), "line 134217728,-134217728");
  EXPECT_EQ(wide.result.view_start_caption, "Time -596:-31:-23   Estimated Distance  0.0 ");
}

}  // namespace
}  // namespace kestrova
