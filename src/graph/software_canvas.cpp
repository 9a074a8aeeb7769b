/*
 * Draws into a row-major array of colours, keeping a brush, a pen and a current point between
 * calls. Lines and text reach the array through Plot, which drops whatever falls outside, while
 * fills and pastes clip their ranges up front and work on whole rows.
 */
#include "graph/software_canvas.h"

#include <algorithm>
#include <cstddef>

#include "graph/bitmap_font.h"

namespace kestrova {

namespace {
constexpr Color kTextColor = 0x000000;  // the window-text colour of the default font
}

// Negative sizes become 0. The pixel count uses the clamped members, which works because they are
// declared, and so initialized, before the pixels.
SoftwareCanvas::SoftwareCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFFFFFF) {}

void SoftwareCanvas::Paste(const SoftwareCanvas& image, int left, int top) {
  // Clipped to both images, then copied row by row.
  const std::int64_t x_begin = std::max<std::int64_t>(left, 0);
  // Summed in 64 bits so that a large offset can't overflow. A 100-wide image pasted at left = -30
  // covers columns 0 to 69 here, read from its column 30 on.
  const std::int64_t x_end = std::min<std::int64_t>(std::int64_t{left} + image.width_, width_);
  const std::int64_t y_begin = std::max<std::int64_t>(top, 0);
  const std::int64_t y_end = std::min<std::int64_t>(std::int64_t{top} + image.height_, height_);
  // An inverted column range would give the copy an end before its start; an inverted row range
  // just runs no loop.
  if (x_begin >= x_end) return;
  for (std::int64_t y = y_begin; y < y_end; ++y) {
    const auto from = image.pixels_.begin() + (y - top) * image.width_ + (x_begin - left);
    std::copy(from, from + (x_end - x_begin), pixels_.begin() + y * width_ + x_begin);
  }
}

void SoftwareCanvas::Plot(std::int64_t x, std::int64_t y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = color;
}

void SoftwareCanvas::FillRect(int left, int top, int right, int bottom) {
  const int x_begin = std::max(left, 0), x_end = std::min(right, width_);
  const int y_begin = std::max(top, 0), y_end = std::min(bottom, height_);
  if (x_begin >= x_end) return;
  for (int y = y_begin; y < y_end; ++y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x_begin, row + x_end, brush_);
  }
}

void SoftwareCanvas::MoveTo(int x, int y) {
  current_x_ = x;
  current_y_ = y;
}

void SoftwareCanvas::LineTo(int x, int y) {
  RasterizeLine(current_x_, current_y_, x, y, width_, height_,
                [this](int px, int py) { Plot(px, py, pen_); });
  // The current point moves to the unclipped end, so a following LineTo starts on the pixel this
  // line left out.
  current_x_ = x;
  current_y_ = y;
}

// Paints the whole cell of every character, with the brush colour behind the glyph, so the brush
// must be set beforehand; the pen plays no part.
void SoftwareCanvas::PutText(int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::int64_t cell_x = x + static_cast<std::int64_t>(i) * kFontCellWidth;
    for (int row = 0; row < kFontCellHeight; ++row) {
      const std::uint8_t bits = FontRow(text[i], row);
      for (int column = 0; column < kFontCellWidth; ++column) {
        // The leftmost column is the highest of the row's kFontCellWidth bits.
        const bool ink = (bits >> (kFontCellWidth - 1 - column)) & 1;
        Plot(cell_x + column, static_cast<std::int64_t>(y) + row, ink ? kTextColor : brush_);
      }
    }
  }
}

// Red is the lowest byte of a Color, so 0xF5E6D2 comes out as D2, E6, F5.
std::vector<std::uint8_t> SoftwareCanvas::ToRgb() const {
  std::vector<std::uint8_t> rgb(pixels_.size() * 3);
  std::uint8_t* out = rgb.data();
  for (Color c : pixels_) {
    *out++ = static_cast<std::uint8_t>(c & 0xFF);
    *out++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    *out++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  }
  return rgb;
}

}  // namespace kestrova
