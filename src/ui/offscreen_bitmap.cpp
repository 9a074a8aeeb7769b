/*
 * Pairs a 24-bit DIB section with a memory DC, so that GDI draws into pixels the program can read
 * directly; the pixel pointer is set only when both exist, and the view and the fill check it
 * first.
 */
#include "ui/offscreen_bitmap.h"

namespace kestrova::ui {

OffscreenBitmap::OffscreenBitmap(int width, int height)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up, as the framework's bitmaps are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc_ || !bitmap_ || bits == nullptr) return;
  bits_ = static_cast<std::uint8_t*>(bits);
  original_bitmap_ = SelectObject(dc_.get(), bitmap_.get());
  FillWhite();
}

OffscreenBitmap::~OffscreenBitmap() {
  // The bitmap must leave the DC before either is deleted.
  if (original_bitmap_ != nullptr) SelectObject(dc_.get(), original_bitmap_);
}

CaptureStrip OffscreenBitmap::TopDownView() const {
  if (bits_ == nullptr) return {};
  const std::ptrdiff_t row = DibRowBytes(width_);
  // The top row is the last in memory: at width 5 a row takes 16 bytes, so with height 3 the view
  // starts at byte 32 and steps by -16.
  return {bits_ + (height_ - 1) * row, -row};
}

void OffscreenBitmap::FillWhite() {
  if (bits_ == nullptr) return;
  // GDI may still hold queued drawing, which would otherwise land on top of the white.
  GdiFlush();
  std::fill_n(bits_, DibRowBytes(width_) * height_, std::uint8_t{0xFF});
}

}  // namespace kestrova::ui
