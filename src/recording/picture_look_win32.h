#pragma once
// A look at the game's picture on Windows: a few bands of rows across the part of its window that
// is looked at, copied into a 32-bit DIB (the display's own layout, which the copy need not
// convert) and summed up in a digest. Bands rather than the whole part: the copy's cost grows with
// its pixels (the display server's share too), and a game that runs changes its picture all over.

#include <cstdint>
#include <optional>

#include "recording/paused_game.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {

class PictureLookWin32 {
 public:
  // Looks at `area` (in the coordinates of `window_dc`, a window's whole DC); nothing when the
  // copy fails or the area is empty.
  PictureLook Look(HDC window_dc, const RECT& area);

 private:
  bool Fit(int width, int rows);

  win32::UniqueMemoryDc dc_;
  win32::UniqueBitmap bitmap_;
  std::optional<win32::SelectedObject> selected_;  // leaves the DC before the DC and bitmap go
  const std::uint32_t* pixels_ = nullptr;          // rows from the top, `width_` pixels each
  int width_ = 0;
  int rows_ = 0;
};

}  // namespace kestrova
