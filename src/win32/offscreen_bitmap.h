#pragma once
// A 24-bit DIB section selected into its own memory DC: an off-screen picture that GDI draws into
// and whose pixels the core reads or paints in place (the graph, the capture strip, the demo
// ride's back buffer), or a bitmap resource of the program's held the same way (the indicators).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "pixels/pixel_rows.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova::win32 {

// Bytes per row of a 24-bit DIB of `width` pixels.
constexpr std::ptrdiff_t DibRowBytes(int width) {
  return (static_cast<std::ptrdiff_t>(width) * 3 + 3) / 4 * 4;
}

class OffscreenBitmap {
 public:
  // A white bitmap of w x h; check ok() (it fails only when GDI is out of memory).
  OffscreenBitmap(int width, int height);
  // The program's 24-bit bitmap resource `resource_id`; check ok() (the resource may be missing).
  static std::unique_ptr<OffscreenBitmap> FromResource(int resource_id);
  OffscreenBitmap(const OffscreenBitmap&) = delete;
  OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

  [[nodiscard]] bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // The first byte of the top row, and the bytes from one row to the next row down: the DIB is
  // bottom-up, so the stride is negative; rows are padded to 4 bytes. nullptr when not ok().
  // Call GdiFlush between GDI's drawing and the pixels' direct use.
  std::uint8_t* TopRow() const;
  std::ptrdiff_t Stride() const { return -DibRowBytes(width_); }
  // The pixels as rows from the top, for reading.
  PixelRows TopDownView() const { return {TopRow(), Stride()}; }
  void FillWhite();

 private:
  // Takes `bitmap`, a DIB section, and selects it into a memory DC of its own.
  explicit OffscreenBitmap(HBITMAP bitmap);
  void SelectBitmap();

  int width_;
  int height_;
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::uint8_t* bits_ = nullptr;
  std::optional<SelectedObject> selected_;  // leaves the DC before the DC and bitmap go
};

}  // namespace kestrova::win32
