/*
 * Replays the canvas calls on a GDI device context. The constructor saves the DC's state before
 * changing it and the destructor restores it, so the DC must outlive the canvas. Setting a colour
 * finds or makes its brush or pen and selects it, and later drawing calls use that selection.
 */
#include "graph/canvas_win32.h"

#include <algorithm>

#include "graph/pixel_coords.h"
#include "win32/wide_text.h"

namespace kestrova {

namespace {
// 8 points at 96 dots per inch: characters 11 pixels high, cells about 13.
constexpr int kFontHeight = -11;
}  // namespace

GdiCanvas::GdiCanvas(HDC dc) : dc_(dc), saved_state_(SaveDC(dc)) {
  font_.reset(CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif"));
  if (font_) SelectObject(dc_, font_.get());
  SetBkMode(dc_, OPAQUE);
  SetTextColor(dc_, GetSysColor(COLOR_WINDOWTEXT));
  // TA_NOUPDATECP keeps text from moving the current position, so a PutText between MoveTo and
  // LineTo does not shift the line.
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // Selects a white brush, so FillRect can work before the caller sets a colour.
  SetBrushColor(brush_color_);
}

GdiCanvas::~GdiCanvas() {
  // Puts the DC's own objects back before the members delete ours.
  if (saved_state_ != 0) RestoreDC(dc_, saved_state_);
}

template <typename Handle, typename Make>
Handle GdiCanvas::Cached(ColorCache<Handle>& cache, Color color, Make make, HGDIOBJ in_use) {
  for (std::size_t i = 0; i < cache.used; ++i) {
    if (cache.colors[i] == color) return cache.handles[i].get();
  }
  // Made before an old one is dropped, so a failed creation leaves the cache as it was.
  const Handle made = make(color);
  if (made == nullptr) return nullptr;
  if (cache.used == ColorCache<Handle>::kSize) {
    // Full: drop the oldest one that is not selected right now.
    std::size_t drop = cache.handles[0].get() == in_use ? 1 : 0;
    // GDI does not delete a selected object. With slot 0 in use, slot 1 goes, 2 to 15 move down to
    // 1 to 14, and the new handle lands in 15.
    cache.handles[drop].reset();
    std::move(cache.colors + drop + 1, cache.colors + cache.used, cache.colors + drop);
    std::move(cache.handles + drop + 1, cache.handles + cache.used, cache.handles + drop);
    --cache.used;
  }
  cache.colors[cache.used] = color;
  cache.handles[cache.used].reset(made);
  ++cache.used;
  return made;
}

void GdiCanvas::SetBrushColor(Color color) {
  brush_color_ = color;
  HBRUSH brush = Cached(
      brushes_, color, [](Color c) { return CreateSolidBrush(c); }, brush_);
  if (brush != nullptr) {
    brush_ = brush;
    SelectObject(dc_, brush_);
  }
  SetBkColor(dc_, color);  // the text cell's background
}

void GdiCanvas::FillRect(int left, int top, int right, int bottom) {
  if (brush_ == nullptr) return;
  RECT rect = {ClampPixel(left), ClampPixel(top), ClampPixel(right), ClampPixel(bottom)};
  ::FillRect(dc_, &rect, brush_);
}

void GdiCanvas::SetPenColor(Color color) {
  HPEN pen = Cached(
      pens_, color, [](Color c) { return CreatePen(PS_SOLID, 0, c); }, pen_);
  // On failure the previous pen stays selected, and pen_ still names it.
  if (pen != nullptr) {
    pen_ = pen;
    SelectObject(dc_, pen_);
  }
}

void GdiCanvas::MoveTo(int x, int y) {
  MoveToEx(dc_, ClampPixel(x), ClampPixel(y), nullptr);
}

void GdiCanvas::LineTo(int x, int y) {
  ::LineTo(dc_, ClampPixel(x), ClampPixel(y));
}

void GdiCanvas::PutText(int x, int y, std::string_view text) {
  win32::TextOutUtf8(dc_, ClampPixel(x), ClampPixel(y), text);
}

}  // namespace kestrova
