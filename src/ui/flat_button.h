#pragma once
// Flat buttons: owner-drawn BUTTON controls that never keep the keyboard focus and paint their
// own face. ColorButtonControl shows a colour swatch; DrawnButton lets a handler draw on it.

#include <functional>

#include "win32/win32_api.h"
#include "win32/window_object.h"

namespace kestrova::ui {

class FlatButton : public win32::WindowObject {
 public:
  virtual ~FlatButton();

  // Creates the button as a child of `parent` with control id `id`; false on failure.
  bool Create(HWND parent, int id, int x, int y, int width, int height, const char* caption);

  // The button behind a window made by Create, or nullptr.
  static FlatButton* FromHwnd(HWND hwnd) { return ObjectOf<FlatButton>(hwnd); }
  // Paints for the parent's WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item);
  // Paints the button's face for the given state into `dc` within `area`.
  virtual void Paint(HDC dc, const RECT& area, bool pressed) = 0;
  // The button's event: a click (a colour button's: a colour chosen after the click).
  std::function<void()> on_event;
  void OnNotification(UINT message, WORD code) override;

 protected:
  // The ordinary face of a flat button: raised frame (sunken while pressed) and its caption.
  void PaintFace(HDC dc, const RECT& area, bool pressed) const;

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR ref);
};

class ColorButtonControl : public FlatButton {
 public:
  static constexpr COLORREF kDefaultColor = 0x0000FF;  // red
  static constexpr int kSwatchInset = 4;

  COLORREF Color() const { return color_; }
  // Stores the colour and repaints, even when it is the same colour.
  void SetColor(COLORREF color);
  // Shows the colour dialog, starting at the button's colour, and takes the colour chosen; false
  // when the user cancelled. `custom_colours` (16 entries) keeps the dialog's custom colours.
  bool ChooseWithDialog(HWND owner, COLORREF* custom_colours);
  // A click opens the dialog over the top window with these custom colours (kept by the window
  // that shares them among its buttons); a colour chosen, even the same one, is the event.
  void SetCustomColours(COLORREF* custom_colours) { custom_colours_ = custom_colours; }
  void OnNotification(UINT message, WORD code) override;
  void Paint(HDC dc, const RECT& area, bool pressed) override;

 private:
  COLORREF color_ = kDefaultColor;
  COLORREF* custom_colours_ = nullptr;
};

class DrawnButton : public FlatButton {
 public:
  using DrawEvent = std::function<void(DrawnButton& sender, HDC canvas, const RECT& area)>;

  bool paints_face = true;  // paint the ordinary face before on_draw
  DrawEvent on_draw;        // draws on the button after the face (or alone)

  void Paint(HDC dc, const RECT& area, bool pressed) override;
};

}  // namespace kestrova::ui
