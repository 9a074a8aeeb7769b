#pragma once
// The graph's canvas on a GDI device context, normally the memory DC of the window's graph bitmap
// (a 640 x 480, 24-bit DIB section). Pens are cosmetic and one pixel wide, rectangles are filled
// with a solid brush, and text uses an 8-point sans-serif font, black on the brush colour.
//
// The DC's state (selected pen, brush and font, colours, background mode, current position) is
// saved on construction and restored on destruction; the pens and brushes are made once per
// colour and kept. Keep one GdiCanvas for the life of the DC, or one per redraw.

#include <cstddef>

#include "graph/canvas.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {

class GdiCanvas : public Canvas {
 public:
  explicit GdiCanvas(HDC dc);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  void SetBrushColor(Color color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPenColor(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PutText(int x, int y, std::string_view text) override;

 private:
  // A few GDI objects, one per colour, most recently made last.
  template <typename Handle>
  struct ColorCache {
    static constexpr std::size_t kSize = 16;
    Color colors[kSize] = {};
    win32::UniqueGdiObject<Handle> handles[kSize];
    std::size_t used = 0;
  };
  template <typename Handle, typename Make>
  Handle Cached(ColorCache<Handle>& cache, Color color, Make make, HGDIOBJ in_use);

  HDC dc_;
  int saved_state_;
  win32::UniqueFont font_;
  ColorCache<HPEN> pens_;
  ColorCache<HBRUSH> brushes_;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  Color brush_color_ = 0xFFFFFF;
};

}  // namespace kestrova
