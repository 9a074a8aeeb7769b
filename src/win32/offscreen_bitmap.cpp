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
  bits_ = static_cast<std::uint8_t*>(bits);
  SelectBitmap();
  FillWhite();
}

OffscreenBitmap::OffscreenBitmap(HBITMAP bitmap)
    : width_(0), height_(0), dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap) {
  DIBSECTION section{};
  if (!bitmap_ || GetObjectW(bitmap_.get(), sizeof section, &section) != sizeof section ||
      section.dsBm.bmBitsPixel != 24 || section.dsBmih.biHeight <= 0) {
    return;  // not a bottom-up 24-bit DIB section: no pixels to hand out
  }
  width_ = section.dsBm.bmWidth;
  height_ = section.dsBm.bmHeight;
  bits_ = static_cast<std::uint8_t*>(section.dsBm.bmBits);
  SelectBitmap();
}

std::unique_ptr<OffscreenBitmap> OffscreenBitmap::FromResource(int resource_id) {
  auto* loaded =
      static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource_id),
                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  return std::unique_ptr<OffscreenBitmap>(new OffscreenBitmap(loaded));
}

void OffscreenBitmap::SelectBitmap() {
  if (!dc_ || !bitmap_ || bits_ == nullptr) {
    bits_ = nullptr;
    return;
  }
  selected_.emplace(dc_.get(), bitmap_.get());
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
