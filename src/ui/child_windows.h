#pragma once
// The program's own child window classes: a panel, a container that passes its children's
// notifications up to the main window, and an image, which shows a bitmap held in a memory DC.
// Their class names are the window's own and stay as they are.

#include <functional>

#include "text/kept_names.h"
#include "win32/win32_api.h"
#include "win32/window_base.h"

namespace kestrova::ui {

class PanelWindow final : public win32::WindowBase {
 public:
  static constexpr const char* kClassName = kPanelClass;
  // `bevel_lowered`: raised outer bevel, 2-pixel border, lowered inner bevel.
  bool Create(HWND parent, int id, int x, int y, int width, int height, bool visible,
              bool bevel_lowered);
  // Paints what lies on the panel without a window of its own, after the bevel.
  void SetDrawing(std::function<void(HDC)> drawing) { drawing_ = std::move(drawing); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint();
  bool bevel_lowered_ = false;
  std::function<void(HDC)> drawing_;
};

class ImageWindow final : public win32::WindowBase {
 public:
  static constexpr const char* kClassName = kImageClass;
  using MouseEvent = std::function<void(UINT message, WPARAM keys, int x, int y)>;

  bool Create(HWND parent, int id, int x, int y, int width, int height, bool visible,
              bool crosshair);
  // Shows the picture selected into `source` (owned elsewhere and outliving the image).
  void SetPicture(HDC source);
  // Mouse presses and moves over the image, in image coordinates.
  void SetMouseHandler(MouseEvent handler) { on_mouse_ = std::move(handler); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  HDC source_ = nullptr;
  MouseEvent on_mouse_;
};

}  // namespace kestrova::ui
