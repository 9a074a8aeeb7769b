/*
 * Creates a 24-bit picture that GDI draws into and code can address as plain bytes, white from the
 * start. If creation fails, the pixel pointer stays null, which TopRow and FillWhite check first.
 */
#include "win32/offscreen_bitmap.h"

namespace kestrova::win32 {

OffscreenBitmap::OffscreenBitmap(int width, int height)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up, the rows from the bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc_ || !bitmap_ || bits == nullptr) return;
  bits_ = static_cast<std::uint8_t*>(bits);
  selected_.emplace(dc_.get(), bitmap_.get());
  FillWhite();
}

std::uint8_t* OffscreenBitmap::TopRow() const {
  if (bits_ == nullptr) return nullptr;
  // Width 5 gives 16-byte rows, so at height 3 the top row starts at byte 32.
  return bits_ + (height_ - 1) * DibRowBytes(width_);
}

void OffscreenBitmap::FillWhite() {
  if (bits_ == nullptr) return;
  // GDI batches drawing; calls still pending could otherwise land on top of the white.
  GdiFlush();
  std::fill_n(bits_, DibRowBytes(width_) * height_, std::uint8_t{0xFF});
}

}  // namespace kestrova::win32
