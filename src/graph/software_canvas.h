#pragma once
// A canvas that rasterizes into an image (640 x 480 unless told otherwise) the way GDI draws on the
// graph's bitmap: lines of a one-pixel cosmetic pen with the end point left out, rectangles without
// their right and bottom edges, everything clipped to the image. Text uses the program's own bitmap
// font.

#include <cstdint>
#include <vector>

#include "graph/canvas.h"

namespace kestrova {

class SoftwareCanvas : public Canvas {
 public:
  static constexpr int kWidth = kGraphWidth;
  static constexpr int kHeight = kGraphHeight;

  // A new image is white, as a new bitmap is. The window's picture is kWidth x kHeight.
  SoftwareCanvas() : SoftwareCanvas(kWidth, kHeight) {}
  SoftwareCanvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void SetBrushColor(Color color) override { brush_ = color; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPenColor(Color color) override { pen_ = color; }
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PutText(int x, int y, std::string_view text) override;

  Color Pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  // Copies `image` with its top-left corner at (left, top), clipped.
  void Paste(const SoftwareCanvas& image, int left, int top);
  // Row-major, width() * height() values of 0x00BBGGRR.
  const std::vector<Color>& pixels() const { return pixels_; }
  // The image as 8-bit R, G, B triples, row-major (for PNG output).
  std::vector<std::uint8_t> ToRgb() const;

 private:
  void Plot(std::int64_t x, std::int64_t y, Color color);

  int width_;
  int height_;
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
