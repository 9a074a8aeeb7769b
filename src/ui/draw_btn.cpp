#include "ui/draw_btn.h"

#include <string>

#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova::ui {

namespace {
constexpr UINT_PTR kSubclassId = 0x5350;  // "SP"
// Marks a BUTTON as one of ours and holds the object behind it.
constexpr const char* kOwnerProperty = "Kestrova.FlatButton";
}  // namespace

FlatButton::~FlatButton() {
  if (hwnd() != nullptr) {
    RemoveWindowSubclass(hwnd(), &FlatButton::Subclass, kSubclassId);
    RemovePropA(hwnd(), kOwnerProperty);
  }
}

bool FlatButton::Create(HWND parent, int id, int x, int y, int width, int height,
                        const char* caption) {
  // No WS_TABSTOP: a flat button is reached by the mouse only.
  HWND button = CreateWindowExA(0, "BUTTON", caption,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, x, y, width,
                                height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  set_hwnd(button);
  if (button == nullptr) return false;
  SetPropA(button, kOwnerProperty, this);
  SetWindowSubclass(button, &FlatButton::Subclass, kSubclassId, 0);
  return true;
}

FlatButton* FlatButton::FromHwnd(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<FlatButton*>(GetPropA(hwnd, kOwnerProperty));
}

void FlatButton::Draw(const DRAWITEMSTRUCT& item) {
  if (item.itemAction == ODA_FOCUS) return;  // flat buttons show no focus
  Paint(item.hDC, item.rcItem, (item.itemState & ODS_SELECTED) != 0);
}

void FlatButton::PaintFace(HDC dc, const RECT& area, bool pressed) const {
  RECT face = area;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  char caption[256] = {};
  int length = GetWindowTextA(hwnd(), caption, sizeof caption);
  if (length <= 0) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd(), WM_GETFONT, 0, 0));
  win32::SelectedObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT text = area;
  if (pressed) OffsetRect(&text, 1, 1);
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old_colour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
}

LRESULT CALLBACK FlatButton::Subclass(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR, DWORD_PTR) {
  if (message == WM_SETFOCUS && wparam != 0 && IsWindow(reinterpret_cast<HWND>(wparam))) {
    // A click focuses a button before it captures the mouse; hand the focus straight back so
    // the edit or control that had it keeps it.
    SetFocus(reinterpret_cast<HWND>(wparam));
    return 0;
  }
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;  // a quick second click is a click
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

bool ColorButtonControl::ChooseWithDialog(HWND owner, COLORREF* custom_colours) {
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.rgbResult = color_;
  dialog.lpCustColors = custom_colours;
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return false;
  SetColor(dialog.rgbResult);
  return true;
}

void ColorButtonControl::SetColor(COLORREF color) {
  color_ = color;
  if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, FALSE);
}

void ColorButtonControl::Paint(HDC dc, const RECT& area, bool pressed) {
  PaintFace(dc, area, pressed);
  RECT swatch = area;
  InflateRect(&swatch, -kSwatchInset, -kSwatchInset);
  win32::UniqueBrush brush(CreateSolidBrush(color_));
  FillRect(dc, &swatch, brush.get());
}

void DrawnButton::Paint(HDC dc, const RECT& area, bool pressed) {
  if (InheritDraw) {
    PaintFace(dc, area, pressed);
  } else {
    // Nothing of its own: show the background of the panel it sits on.
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (OnDraw) OnDraw(*this, dc, area);
}

}  // namespace kestrova::ui
