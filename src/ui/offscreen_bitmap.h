#pragma once
// A 24-bit DIB section selected into its own memory DC: the drawing surface of an image of the
// window (GraphCanvas, CaptureStrip) whose pixels the core can also read in place.

#include <algorithm>
#include <cstdint>

#include "recognition/capture_strip.h"
#include "ui/win32_api.h"
#include "ui/win32_handles.h"

namespace kestrova::ui {

class OffscreenBitmap {
 public:
  // A white bitmap of w x h; check ok() (it fails only when GDI is out of memory).
  OffscreenBitmap(int width, int height);
  ~OffscreenBitmap();
  OffscreenBitmap(const OffscreenBitmap&) = delete;
  OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

  [[nodiscard]] bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixels as rows from the top. The DIB is bottom-up, so the stride is negative; rows are
  // padded to 4 bytes. Call GdiFlush before reading what GDI drew.
  CaptureStrip TopDownView() const;
  void FillWhite();

 private:
  int width_;
  int height_;
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::uint8_t* bits_ = nullptr;
  HGDIOBJ original_bitmap_ = nullptr;
};

// Bytes per row of a 24-bit DIB of `width` pixels.
constexpr std::ptrdiff_t DibRowBytes(int width) {
  return ((width * 3 + 3) / 4) * 4;
}

}  // namespace kestrova::ui
