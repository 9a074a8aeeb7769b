#include "ui/check_mark_glyph.h"

namespace kestrova::ui {

win32::UniqueBitmap MakeCheckMarkGlyph() {
  win32::WindowDc screen = win32::WindowDc::Client(nullptr);
  if (!screen) return {};
  win32::UniqueBitmap bitmap(
      CreateCompatibleBitmap(screen.get(), kCheckMarkGlyphSize, kCheckMarkGlyphSize));
  win32::UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
  if (!bitmap || !dc) return {};
  win32::SelectedObject selected(dc.get(), bitmap.get());
  const RECT all{0, 0, kCheckMarkGlyphSize, kCheckMarkGlyphSize};
  FillRect(dc.get(), &all, GetSysColorBrush(COLOR_BTNFACE));
  // A short stroke down to the right, then a long one up to the right, three pixels thick.
  win32::UniquePen pen(CreatePen(PS_SOLID, 3, RGB(0, 128, 0)));
  win32::SelectedObject selected_pen(dc.get(), pen.get());
  const POINT stroke[] = {{2, 8}, {6, 12}, {13, 3}};
  Polyline(dc.get(), stroke, 3);
  return bitmap;
}

}  // namespace kestrova::ui
