#include "recording/picture_look_win32.h"

#include <algorithm>

namespace kestrova {
namespace {

// Three bands of eight rows, at a quarter, half and three quarters of the area's height.
constexpr int kBands = 3;
constexpr int kBandRows = 8;

// A 64-bit digest of the pixels' colours (the byte above them is padding): any pixel that changes
// changes it, but for a collision of 1 in 2^64.
std::uint64_t Digest(const std::uint32_t* pixels, std::size_t count) {
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  std::uint64_t digest = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < count; ++i) digest = (digest ^ (pixels[i] & 0xFFFFFFu)) * kPrime;
  return digest;
}

}  // namespace

bool PictureLookWin32::Fit(int width, int rows) {
  if (bitmap_ && width == width_ && rows == rows_) return true;
  selected_.reset();
  bitmap_.reset();
  pixels_ = nullptr;
  if (!dc_) dc_.reset(CreateCompatibleDC(nullptr));
  if (!dc_) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -rows;  // negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || bits == nullptr) return false;
  selected_.emplace(dc_.get(), bitmap_.get());
  if (!selected_->ok()) {
    selected_.reset();
    bitmap_.reset();
    return false;
  }
  pixels_ = static_cast<const std::uint32_t*>(bits);
  width_ = width;
  rows_ = rows;
  return true;
}

PictureLook PictureLookWin32::Look(HDC window_dc, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return std::nullopt;
  // An area too low for the bands is copied whole.
  const bool whole = height < kBands * kBandRows * 2;
  const int rows = whole ? height : kBands * kBandRows;
  if (!Fit(width, rows)) return std::nullopt;
  if (whole) {
    if (!BitBlt(dc_.get(), 0, 0, width, height, window_dc, area.left, area.top, SRCCOPY)) {
      return std::nullopt;
    }
  } else {
    for (int band = 0; band < kBands; ++band) {
      const int top = area.top + height * (band + 1) / (kBands + 1) - kBandRows / 2;
      if (!BitBlt(dc_.get(), 0, band * kBandRows, width, kBandRows, window_dc, area.left, top,
                  SRCCOPY)) {
        return std::nullopt;
      }
    }
  }
  GdiFlush();  // GDI has finished writing the bits before they are read
  return Digest(pixels_, static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
}

}  // namespace kestrova
