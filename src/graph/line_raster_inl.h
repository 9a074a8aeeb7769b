#pragma once
// Line rasterization of a one-pixel cosmetic pen, included by software_canvas.h.
//
// The line steps one pixel at a time along its major axis (x when |dx| >= |dy|) from the start
// point up to, not including, the end point; the minor coordinate at step k is the start's plus
// k * |minor| / |major| rounded to the nearest integer. Exact halves occur only on lines whose
// major length is even; like GDI, they round to the smaller coordinate (up, or left), whatever
// the direction of the line. Everything is computed from the two end points, so clipping a line
// leaves its visible pixels unchanged.

#include <algorithm>
#include <cstdint>

#include "graph/pixel_coords.h"

namespace kestrova {

template <typename PlotFn>
void RasterizeLine(int x0_in, int y0_in, int x1_in, int y1_in, int width, int height,
                   PlotFn&& plot) {
  const std::int64_t x0 = ClampPixel(x0_in), y0 = ClampPixel(y0_in);
  const std::int64_t x1 = ClampPixel(x1_in), y1 = ClampPixel(y1_in);
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  const bool x_major = adx >= ady;
  const std::int64_t major_len = x_major ? adx : ady;
  const std::int64_t minor_len = x_major ? ady : adx;
  const int major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t major0 = x_major ? x0 : y0;
  const std::int64_t minor0 = x_major ? y0 : x0;
  const std::int64_t major_size = x_major ? width : height;
  const std::int64_t minor_size = x_major ? height : width;
  // A half rounds back toward the start when the minor coordinate grows, on toward the end when
  // it shrinks: to the smaller coordinate either way.
  const std::int64_t tie = minor_step > 0 ? 1 : 0;

  // Steps k whose major coordinate lies inside the image, within 0 .. major_len - 1.
  std::int64_t k_first = major_step > 0 ? -major0 : major0 - (major_size - 1);
  std::int64_t k_last = major_step > 0 ? major_size - 1 - major0 : major0;
  k_first = std::max<std::int64_t>(k_first, 0);
  k_last = std::min<std::int64_t>(k_last, major_len - 1);
  for (std::int64_t k = k_first; k <= k_last; ++k) {
    const std::int64_t offset = (2 * k * minor_len + major_len - tie) / (2 * major_len);
    const std::int64_t minor = minor0 + minor_step * offset;
    if (minor < 0 || minor >= minor_size) continue;
    const std::int64_t major = major0 + major_step * k;
    if (x_major) {
      plot(static_cast<int>(major), static_cast<int>(minor));
    } else {
      plot(static_cast<int>(minor), static_cast<int>(major));
    }
  }
}

}  // namespace kestrova
