#include "win32/controls.h"

#include <cstdlib>

namespace kestrova::win32 {

SystemControl::SystemControl(ControlKey, HWND hwnd) {
  if (hwnd == nullptr) return;
  Attach(hwnd);
  // What the parent's notifications assume: the window leads back to this object. A window
  // that already had another object would send that one's events here.
  if (ObjectOf<SystemControl>(hwnd) != this) std::abort();
}

SystemControl::~SystemControl() {
  HWND window = hwnd();
  if (window == nullptr) return;
  const bool still_ours = ObjectOf<SystemControl>(window) == this;
  Detach();
  if (still_ours) DestroyWindow(window);
}

void TrackBar::OnNotification(UINT message, WORD) {
  if (message != WM_HSCROLL) return;
  const int position = Position();
  if (position == last_seen_) return;
  last_seen_ = position;
  Raise();
}

void PushButton::OnNotification(UINT message, WORD code) {
  if (message == WM_COMMAND && code == BN_CLICKED) Raise();
}

void CheckBox::OnNotification(UINT message, WORD code) {
  if (message == WM_COMMAND && code == BN_CLICKED) Raise();
}

void RadioButton::OnNotification(UINT message, WORD code) {
  if (message != WM_COMMAND || code != BN_CLICKED) return;
  for (const RadioButton* button : group_) button->SetChecked(button == this);
  Raise();
}

void Edit::OnNotification(UINT message, WORD code) {
  if (message == WM_COMMAND && code == EN_CHANGE) Raise();
}

}  // namespace kestrova::win32
