#pragma once
// The system's controls as typed objects, each owning its window: a track bar, a push button, a
// check box, a radio button, an up-down, an edit, a label, a rich-text view and a list box that
// keeps only a count of lines. Only the control builder makes them (a ControlKey is its alone),
// each on a window of its own kind, so that no track bar's call can be made on a button. The object
// is attached to its window; the notifications the parent receives about the window come back to
// the object, which raises its own event. The window's code reads values, not message results.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "win32/win32_api.h"
#include "win32/window_object.h"

namespace kestrova::ui {
class ControlBuilder;
}  // namespace kestrova::ui

namespace kestrova::win32 {

// What makes a typed control: the builder's, which creates the window of the control's kind.
class ControlKey {
  friend class kestrova::ui::ControlBuilder;
  ControlKey() = default;
};

class SystemControl : public WindowObject {
 public:
  // Takes the window down with it, unless it went first (with its parent).
  virtual ~SystemControl();
  // The control's event: a click, a text change, a moved position.
  std::function<void()> on_event;

 protected:
  // Attaches to `hwnd` (nullptr: a control of no window, whose calls do nothing).
  SystemControl(ControlKey, HWND hwnd);
  void Raise() const {
    if (on_event) on_event();
  }
  LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam) const {
    return hwnd() == nullptr ? 0 : SendMessageW(hwnd(), message, wparam, lparam);
  }
};

class TrackBar final : public SystemControl {
 public:
  TrackBar(ControlKey key, HWND hwnd) : SystemControl(key, hwnd), last_seen_(Position()) {}
  int Position() const { return static_cast<int>(Send(TBM_GETPOS, 0, 0)); }
  // The bar keeps the position inside its range; it reports no change the program makes.
  void SetPosition(int position) const { Send(TBM_SETPOS, TRUE, position); }
  void SetRangeMax(int maximum) const { Send(TBM_SETRANGEMAX, TRUE, maximum); }
  void SetTickFrequency(int step) const { Send(TBM_SETTICFREQ, step, 0); }
  // The position the bar stands at is known: a scroll that ends there raises no event.
  void MarkPositionSeen() { last_seen_ = Position(); }
  // WM_HSCROLL: only a moved position is a change (the end of a drag repeats the last one).
  void OnNotification(UINT message, WORD code) override;

 private:
  int last_seen_ = 0;
};

// A push button: a click is its event.
class PushButton final : public SystemControl {
 public:
  PushButton(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
  void OnNotification(UINT message, WORD code) override;
};

// A button with a tick: a check box or a radio button.
class TickButton : public SystemControl {
 public:
  bool Checked() const { return Send(BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) const {
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 protected:
  TickButton(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
};

// A check box: a click (the box ticked or cleared) is its event.
class CheckBox final : public TickButton {
 public:
  CheckBox(ControlKey key, HWND hwnd) : TickButton(key, hwnd) {}
  void OnNotification(UINT message, WORD code) override;
};

// A radio button: a click ticks it and clears the others of its group, then raises its event.
class RadioButton final : public TickButton {
 public:
  RadioButton(ControlKey key, HWND hwnd) : TickButton(key, hwnd) {}
  void SetGroup(std::vector<RadioButton*> group) { group_ = std::move(group); }
  void OnNotification(UINT message, WORD code) override;

 private:
  std::vector<RadioButton*> group_;  // itself among them
};

class UpDown final : public SystemControl {
 public:
  UpDown(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
  // The position its partner edit shows; nothing when the edit's text is no number in range.
  std::optional<int> Position() const {
    BOOL error = hwnd() == nullptr;
    const auto position = static_cast<int>(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
    if (error) return std::nullopt;
    return position;
  }
  // The partner edit shows the new position.
  void SetPosition(int position) const { Send(UDM_SETPOS32, 0, position); }
  // The range's two ends, in the order they were set.
  std::pair<int, int> Range() const {
    int low = 0, high = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }
};

// A single-line edit; a change of its text is its event.
class Edit final : public SystemControl {
 public:
  Edit(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
  void OnNotification(UINT message, WORD code) override;
};

// A label: its caption is set through the builder, which sizes it to the text.
class Label final : public SystemControl {
 public:
  Label(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
};

// A read-only rich-text view; what it shows is streamed in (ui/help_view.h).
class RichText final : public SystemControl {
 public:
  RichText(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
};

// A list box that keeps only a count of lines (LBS_NODATA) and draws them itself.
class CountedListBox final : public SystemControl {
 public:
  CountedListBox(ControlKey key, HWND hwnd) : SystemControl(key, hwnd) {}
  long long Count() const { return static_cast<long long>(Send(LB_GETCOUNT, 0, 0)); }
  void SetCount(std::size_t count) const { Send(LB_SETCOUNT, count, 0); }
  long long TopIndex() const { return static_cast<long long>(Send(LB_GETTOPINDEX, 0, 0)); }
  void SetTopIndex(long long index) const { Send(LB_SETTOPINDEX, static_cast<WPARAM>(index), 0); }
  void SetItemHeight(int height) const { Send(LB_SETITEMHEIGHT, 0, height); }
};

// The font a window draws its text in (nullptr: the system's), set without a repaint.
inline HFONT FontOf(HWND hwnd) {
  return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
}
inline void SetFont(HWND hwnd, HFONT font) {
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Turns a window's drawing off while it changes much, and on again.
inline void SetRedraw(HWND hwnd, bool redraw) {
  SendMessageW(hwnd, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
}

}  // namespace kestrova::win32
