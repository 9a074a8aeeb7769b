#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "graph/software_canvas.h"
#include "support/recording_canvas.h"

namespace kestrova {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels InkOf(const SoftwareCanvas& canvas, Color ink) {
  Pixels out;
  for (int y = 0; y < SoftwareCanvas::kHeight; ++y) {
    for (int x = 0; x < SoftwareCanvas::kWidth; ++x) {
      if (canvas.Pixel(x, y) == ink) out.insert({x, y});
    }
  }
  return out;
}

Pixels DrawLine(int x0, int y0, int x1, int y1) {
  SoftwareCanvas canvas;
  canvas.SetPenColor(0x123456);
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
  return InkOf(canvas, 0x123456);
}

// Pixels GDI drew under Wine for a cosmetic pen from (32, 32), on a 24-bit DIB section. Lines with
// an even major length have exact halves; they round to the smaller coordinate in every octant.
TEST(SoftwareCanvas, LinesCoverThePixelsGdiDraws) {
  struct Case {
    int dx, dy;
    Pixels expected;
  };
  const Case cases[] = {
      {4, 2, {{32, 32}, {33, 32}, {34, 33}, {35, 33}}},
      {-4, 2, {{31, 32}, {32, 32}, {29, 33}, {30, 33}}},
      {4, -2, {{35, 30}, {33, 31}, {34, 31}, {32, 32}}},
      {-4, -2, {{29, 30}, {30, 31}, {31, 31}, {32, 32}}},
      {2, 4, {{32, 32}, {32, 33}, {33, 34}, {33, 35}}},
      {-2, 4, {{32, 32}, {31, 33}, {31, 34}, {30, 35}}},
      {2, -4, {{33, 29}, {33, 30}, {32, 31}, {32, 32}}},
      {-2, -4, {{30, 29}, {31, 30}, {31, 31}, {32, 32}}},
      {6, 2, {{32, 32}, {33, 32}, {34, 33}, {35, 33}, {36, 33}, {37, 34}}},
      {-3, -3, {{30, 30}, {31, 31}, {32, 32}}},
      {5, 0, {{32, 32}, {33, 32}, {34, 32}, {35, 32}, {36, 32}}},  // end point left out
      {0, 5, {{32, 32}, {32, 33}, {32, 34}, {32, 35}, {32, 36}}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawLine(32, 32, 32 + c.dx, 32 + c.dy), c.expected) << c.dx << "," << c.dy;
  }
}

// Clipping keeps the pixels of the whole line: a line across the full coordinate range crosses
// column 0 exactly halfway between rows 22 and 23 (as GDI drew it under Wine).
TEST(SoftwareCanvas, ClippedLinesKeepTheirUnclippedPixels) {
  const Pixels across = DrawLine(-(1 << 27), 5, 1 << 27, 40);
  ASSERT_EQ(across.size(), 640u);
  EXPECT_TRUE(across.count({0, 22}));
  for (int x = 1; x < 640; ++x) EXPECT_TRUE(across.count({x, 23})) << x;

  // A line that only passes through the image, and lines entirely outside it.
  EXPECT_EQ(DrawLine(10, 10, 100'000'000, -100'000'000), (Pixels{{20, 0},
                                                                 {19, 1},
                                                                 {18, 2},
                                                                 {17, 3},
                                                                 {16, 4},
                                                                 {15, 5},
                                                                 {14, 6},
                                                                 {13, 7},
                                                                 {12, 8},
                                                                 {11, 9},
                                                                 {10, 10}}));
  EXPECT_TRUE(DrawLine(600, 500, 2'000'000'000, 510).empty());
  EXPECT_TRUE(DrawLine(-5, -2'000'000'000, -5, 2'000'000'000).empty());
  // Coordinates beyond the canvas's range are clamped, not overflowed.
  EXPECT_EQ(DrawLine(3, -2'147'483'647 - 1, 3, 2'147'483'647).size(), 480u);
}

TEST(SoftwareCanvas, FillLeavesRightAndBottomEdgesAndClips) {
  SoftwareCanvas canvas;
  canvas.SetBrushColor(0x00FF00);
  canvas.FillRect(630, 470, 700, 900);
  EXPECT_EQ(InkOf(canvas, 0x00FF00).size(), 100u);
  canvas.SetBrushColor(0x0000FF);
  canvas.FillRect(1, 2, 3, 5);
  EXPECT_EQ(InkOf(canvas, 0x0000FF), (Pixels{{1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}}));
}

TEST(SoftwareCanvas, PasteCopiesTheOverlapOnly) {
  SoftwareCanvas stamp(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      stamp.SetBrushColor(static_cast<Color>(0x10 * (y * 3 + x + 1)));
      stamp.FillRect(x, y, x + 1, y + 1);
    }
  }
  struct Case {
    int left, top;
    std::vector<std::pair<int, int>> hits;  // canvas pixels that receive stamp pixel 0x10 * n
  };
  const Case cases[] = {
      {5, 7, {{5, 7}, {6, 7}, {7, 7}, {5, 8}, {6, 8}, {7, 8}}},
      {-1, -1, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {0, 0}, {1, 0}}},
      {638, 479, {{638, 479}, {639, 479}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {640, 0, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
  };
  for (const Case& c : cases) {
    SoftwareCanvas canvas;
    canvas.Paste(stamp, c.left, c.top);
    std::size_t pasted = 0;
    for (std::size_t n = 0; n < c.hits.size(); ++n) {
      if (c.hits[n].first < 0) continue;
      EXPECT_EQ(canvas.Pixel(c.hits[n].first, c.hits[n].second), 0x10 * (n + 1)) << c.left;
      ++pasted;
    }
    const auto& pixels = canvas.pixels();
    EXPECT_EQ(pixels.size() - static_cast<std::size_t>(
                                  std::count(pixels.begin(), pixels.end(), Color{0xFFFFFF})),
              pasted)
        << c.left;
  }
}

TEST(SoftwareCanvas, TextIsOpaqueOnTheBrushColour) {
  SoftwareCanvas canvas;
  canvas.SetBrushColor(0x00FFFF);
  canvas.PutText(10, 20, "-1");
  const Pixels ink = InkOf(canvas, 0x000000);
  const Pixels background = InkOf(canvas, 0x00FFFF);
  EXPECT_FALSE(ink.empty());
  // Two 6 x 13 cells, every pixel ink or background, nothing outside them.
  EXPECT_EQ(ink.size() + background.size(), 2u * 6 * 13);
  for (const auto& [x, y] : ink) {
    EXPECT_TRUE(x >= 10 && x < 22 && y >= 20 && y < 33) << x << "," << y;
  }
  canvas.PutText(-3, 475, "8");  // clipped at the edges
  EXPECT_EQ(canvas.Pixel(0, 479), 0x00FFFFu);
}

TEST(RecordingCanvas, KeepsCallsInTheirReadableForm) {
  RecordingCanvas canvas;
  canvas.SetBrushColor(0xFFFFFF);
  canvas.FillRect(0, 0, 640, 480);
  canvas.SetPenColor(0x0000FF);
  canvas.MoveTo(0, -280);
  canvas.LineTo(640, -280);
  canvas.PutText(0, 914, "-20");
  EXPECT_EQ(canvas.Lines(),
            (std::vector<std::string>{"brush 0xFFFFFF", "fill 0,0,640,480", "pen 0x0000FF",
                                      "move 0,-280", "line 640,-280", "text 0,914 \"-20\""}));
}

}  // namespace
}  // namespace kestrova
