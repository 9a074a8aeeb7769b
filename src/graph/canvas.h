#pragma once
// The drawing surface the graph paints on: exactly the operations the redraw uses. The Win32 build
// replays them with GDI (canvas_win32.h); tests record them (recording_canvas.h) or rasterize them
// into an image (software_canvas.h).

#include <cstdint>
#include <string_view>

namespace kestrova {

using Color = std::uint32_t;  // 0x00BBGGRR

// The graph's picture, in pixels: the canvas the redraw paints and the window's graph image.
inline constexpr int kGraphWidth = 640;
inline constexpr int kGraphHeight = 480;

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetBrushColor(Color color) = 0;
  // Fills the rectangle with the brush colour; right and bottom edges excluded, as GDI's FillRect.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // The pen is always a cosmetic solid pen one pixel wide.
  virtual void SetPenColor(Color color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // Draws from the current position to (x, y), the end point itself not drawn, and moves there.
  virtual void LineTo(int x, int y) = 0;
  // Text with its top-left corner at (x, y), opaque: its cell is filled with the brush colour.
  virtual void PutText(int x, int y, std::string_view text) = 0;
};

}  // namespace kestrova
