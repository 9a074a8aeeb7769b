#include "ui/flat_button.h"

#include <string>

#include "win32/controls.h"
#include "win32/wide_text.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova::ui {

namespace {
constexpr UINT_PTR kSubclassId = 0x5350;  // "SP"
}  // namespace

FlatButton::~FlatButton() {
  // A button whose window is gone was detached at WM_NCDESTROY; one still alive (the object goes
  // first) must lead nowhere from now on.
  if (hwnd() != nullptr) {
    RemoveWindowSubclass(hwnd(), &FlatButton::Subclass, kSubclassId);
    Detach();
  }
}

bool FlatButton::Create(HWND parent, int id, int x, int y, int width, int height,
                        const char* caption) {
  // No WS_TABSTOP: a flat button is reached by the mouse only.
  HWND button = CreateWindowExW(0, L"BUTTON", win32::WideFromUtf8(caption).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, x, y, width,
                                height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (button == nullptr) return false;
  Attach(button);
  SetWindowSubclass(button, &FlatButton::Subclass, kSubclassId, 0);
  return true;
}

void FlatButton::Draw(const DRAWITEMSTRUCT& item) {
  if (item.itemAction == ODA_FOCUS) return;  // flat buttons show no focus
  Paint(item.hDC, item.rcItem, (item.itemState & ODS_SELECTED) != 0);
}

void FlatButton::PaintFace(HDC dc, const RECT& area, bool pressed) const {
  RECT face = area;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  wchar_t caption[256] = {};
  const int length = GetWindowTextW(hwnd(), caption, static_cast<int>(std::size(caption)));
  if (length <= 0) return;
  HFONT font = win32::FontOf(hwnd());
  win32::SelectedObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  RECT text = area;
  if (pressed) OffsetRect(&text, 1, 1);
  int old_mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old_colour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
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
  if (message == WM_NCDESTROY) {
    // The window goes before the object: the object must not reach for it afterwards.
    RemoveWindowSubclass(hwnd, &FlatButton::Subclass, kSubclassId);
    if (FlatButton* button = FromHwnd(hwnd)) button->Detach();
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

void FlatButton::OnNotification(UINT message, WORD code) {
  if (message == WM_COMMAND && code == BN_CLICKED && on_event) on_event();
}

void ColorButtonControl::OnNotification(UINT message, WORD code) {
  if (message != WM_COMMAND || code != BN_CLICKED || custom_colours_ == nullptr) return;
  if (ChooseWithDialog(GetAncestor(hwnd(), GA_ROOT), custom_colours_) && on_event) on_event();
}

bool ColorButtonControl::ChooseWithDialog(HWND owner, COLORREF* custom_colours) {
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.rgbResult = color_;
  dialog.lpCustColors = custom_colours;
  dialog.Flags = CC_RGBINIT;
  if (!ChooseColorW(&dialog)) return false;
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
  if (paints_face) {
    PaintFace(dc, area, pressed);
  } else {
    // Nothing of its own: show the background of the panel it sits on.
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (on_draw) on_draw(*this, dc, area);
}

}  // namespace kestrova::ui
