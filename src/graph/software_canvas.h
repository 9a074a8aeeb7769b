#pragma once
// A canvas that rasterizes into a 640 x 480 image the way GDI draws on the graph's bitmap: lines of
// a one-pixel cosmetic pen with the end point left out, rectangles without their right and bottom
// edges, everything clipped to the image. Text uses the program's own bitmap font.

#include <cstdint>
#include <vector>

#include "graph/canvas.h"

namespace kestrova {

class SoftwareCanvas : public Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  SoftwareCanvas();  // a new image is white, as a new bitmap is

  void SetBrushColor(Color color) override { brush_ = color; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPenColor(Color color) override { pen_ = color; }
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PutText(int x, int y, std::string_view text) override;

  Color Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + x]; }
  // Row-major, kWidth * kHeight values of 0x00BBGGRR.
  const std::vector<Color>& pixels() const { return pixels_; }
  // The image as 8-bit R, G, B triples, row-major (for PNG output).
  std::vector<std::uint8_t> ToRgb() const;

 private:
  void Plot(std::int64_t x, std::int64_t y, Color color);

  std::vector<Color> pixels_;
  Color brush_ = 0xFFFFFF;
  Color pen_ = 0;
  int current_x_ = 0;
  int current_y_ = 0;
};

// The pixels a one-pixel cosmetic line from (x0, y0) to (x1, y1) covers inside the rectangle
// 0 <= x < width, 0 <= y < height, end point excluded, in drawing order. Coordinates beyond
// +-kPixelCoordLimit are clamped first. Calls `plot(x, y)` for each; work follows the clipped
// length, not the full one.
template <typename PlotFn>
void RasterizeLine(int x0, int y0, int x1, int y1, int width, int height, PlotFn&& plot);

}  // namespace kestrova

#include "graph/line_raster_inl.h"
