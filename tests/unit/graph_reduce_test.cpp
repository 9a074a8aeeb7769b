// Drawing a series reduced to a few points per pixel column must give the very same pixels as
// drawing every sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "graph/column_reducer.h"
#include "graph/graph_render.h"
#include "graph/software_canvas.h"
#include "support/recording_canvas.h"

namespace kestrova {
namespace {

// A small canvas that records which pixels lines cover, for exhaustive checks.
class TinyCanvas : public Canvas {
 public:
  static constexpr int kSize = 8;
  void SetBrushColor(Color) override {}
  void FillRect(int, int, int, int) override {}
  void SetPenColor(Color) override {}
  void MoveTo(int x, int y) override { x_ = x, y_ = y; }
  void LineTo(int x, int y) override {
    RasterizeLine(x_, y_, x, y, kSize, kSize,
                  [this](int px, int py) { ink_[py * kSize + px] = 1; });
    MoveTo(x, y);
  }
  void PutText(int, int, std::string_view) override {}
  std::vector<char> ink_ = std::vector<char>(kSize * kSize, 0);

 private:
  int x_ = 0, y_ = 0;
};

// Every run of 5 to 7 points in one column over four rows, between a point in the column before
// and one in the column after: the cases where an extreme is also the last point, reached once
// or several times, and the zero-length strokes of repeated points.
TEST(ColumnReducer, EveryShortColumnRunDrawsTheSamePixels) {
  for (int length = 5; length <= 7; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= 4;
    for (int code = 0; code < combinations; ++code) {
      std::vector<int> ys;
      for (int i = 0, c = code; i < length; ++i, c /= 4) ys.push_back(2 + c % 4);
      TinyCanvas direct, reduced_canvas;
      ColumnReducer reduced(reduced_canvas);
      direct.MoveTo(1, 0);
      reduced.MoveTo(1, 0);
      for (int y : ys) {
        direct.LineTo(2, y);
        reduced.LineTo(2, y);
      }
      reduced.Finish();
      ASSERT_EQ(direct.ink_, reduced_canvas.ink_) << "length " << length << " code " << code;
      // The same run at the end of the series, and followed by a stroke into the next column.
      direct.LineTo(3, 7);
      TinyCanvas followed;
      ColumnReducer path(followed);
      path.MoveTo(1, 0);
      for (int y : ys) path.LineTo(2, y);
      path.LineTo(3, 7);
      path.Finish();
      ASSERT_EQ(direct.ink_, followed.ink_) << "length " << length << " code " << code;
    }
  }
}

float RandomValue(std::mt19937& rng) {
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1e30f,
                            -1e30f,
                            9999.0f};
  const int pick = std::uniform_int_distribution<int>(0, 999)(rng);
  if (pick < 6) return specials[pick];
  return std::uniform_real_distribution<float>(-6, 6)(rng);
}

// A long recording with 1 to 40 ms between samples, now and then a time going backwards or a
// jump near the 32-bit limits.
void FillRandomRecording(SampleStore& store, std::int32_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::int64_t time = 0;
  for (std::int32_t i = 0; i <= count; ++i) {
    const int event = std::uniform_int_distribution<int>(0, 9999)(rng);
    if (event < 5) {
      time -= std::uniform_int_distribution<int>(1, 50'000)(rng);
    } else if (event == 5) {
      time = std::numeric_limits<std::int32_t>::max() - 1000;
    } else if (event == 6) {
      time = std::numeric_limits<std::int32_t>::min() + 1000;
    } else {
      time += std::uniform_int_distribution<int>(1, 40)(rng);
    }
    if (time > std::numeric_limits<std::int32_t>::max()) time = 0;
    store.slots[i] = Sample{static_cast<std::int32_t>(time), RandomValue(rng), RandomValue(rng),
                            RandomValue(rng), RandomValue(rng) * 20};
  }
  store.count = count;
}

TEST(RenderGraph, ReducedSeriesDrawTheSamePixelsAsEverySample) {
  struct Case {
    std::uint32_t seed;
    int time_scale_position, time_position;
    bool abs_lat;
  };
  const Case cases[] = {
      {1, 200, 0, false},     {2, 200, 1000, true}, {3, 150, 0, false},
      {4, 180, 50'000, true}, {5, 120, 7, false},   {6, 200, 199'999, false},
  };
  SampleStore store;
  for (const Case& c : cases) {
    FillRandomRecording(store, 200'000, c.seed);
    GraphInputs in;
    in.time_scale_position = c.time_scale_position;
    in.time_position = c.time_position;
    in.shown[kAcceleration] = in.shown[kSpeed] = true;
    in.abs_lat = c.abs_lat;
    in.y_position = 100 + static_cast<int>(c.seed) * 50;
    SoftwareCanvas every, reduced;
    GraphView view_every, view_reduced;
    RenderGraph(store, in, every, view_every, {}, SeriesDrawing::kEverySample);
    RenderGraph(store, in, reduced, view_reduced, {}, SeriesDrawing::kReduced);
    ASSERT_EQ(every.pixels(), reduced.pixels()) << "seed " << c.seed;
  }
}

TEST(RenderGraph, ReducedSeriesStayWithinFourPointsPerColumn) {
  // An hour at 61 samples a second fills the widest view: some 130,000 samples per series.
  SampleStore store;
  std::mt19937 rng(7);
  for (std::int32_t i = 0; i <= 200'000; ++i) {
    store.slots[i] = Sample{i * 16, RandomValue(rng), RandomValue(rng), 0, 50};
  }
  store.count = 200'000;
  GraphInputs in;
  in.time_scale_position = 200;
  RecordingCanvas canvas;
  GraphView view;
  RenderGraph(store, in, canvas, view);
  // Background, grid, zero and limit lines take 140 calls; each series at most 4 per column.
  EXPECT_LE(canvas.calls().size(), 140u + 2 * (2 + 4 * 642));
}

}  // namespace
}  // namespace kestrova
