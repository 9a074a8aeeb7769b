#pragma once
// Typed calls for the system's controls that the window reads and sets: a handle seen as a track
// bar, a check box, an up-down or a list box, and the font and redraw of any window. The window's
// code reads values, not message results.

#include <optional>
#include <utility>

#include "win32/win32_api.h"

namespace kestrova::win32 {

class TrackBar {
 public:
  explicit TrackBar(HWND hwnd) : hwnd_(hwnd) {}
  int Position() const { return static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0)); }
  // The bar keeps the position inside its range; it reports no change the program makes.
  void SetPosition(int position) const { SendMessageW(hwnd_, TBM_SETPOS, TRUE, position); }
  void SetRangeMax(int maximum) const { SendMessageW(hwnd_, TBM_SETRANGEMAX, TRUE, maximum); }
  void SetTickFrequency(int step) const { SendMessageW(hwnd_, TBM_SETTICFREQ, step, 0); }

 private:
  HWND hwnd_;
};

class CheckBox {
 public:
  explicit CheckBox(HWND hwnd) : hwnd_(hwnd) {}
  bool Checked() const { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) const {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  HWND hwnd_;
};

class UpDown {
 public:
  explicit UpDown(HWND hwnd) : hwnd_(hwnd) {}
  // The position its partner edit shows; nothing when the edit's text is no number in range.
  std::optional<int> Position() const {
    BOOL error = FALSE;
    const auto position =
        static_cast<int>(SendMessageW(hwnd_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
    if (error) return std::nullopt;
    return position;
  }
  // The partner edit shows the new position.
  void SetPosition(int position) const { SendMessageW(hwnd_, UDM_SETPOS32, 0, position); }
  // The range's two ends, in the order they were set.
  std::pair<int, int> Range() const {
    int low = 0, high = 0;
    SendMessageW(hwnd_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }

 private:
  HWND hwnd_;
};

// A list box that keeps only a count of lines (LBS_NODATA) and draws them itself.
class CountedListBox {
 public:
  explicit CountedListBox(HWND hwnd) : hwnd_(hwnd) {}
  long long Count() const { return static_cast<long long>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }
  void SetCount(std::size_t count) const { SendMessageW(hwnd_, LB_SETCOUNT, count, 0); }
  long long TopIndex() const {
    return static_cast<long long>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
  }
  void SetTopIndex(long long index) const {
    SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  }
  void SetItemHeight(int height) const { SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, height); }

 private:
  HWND hwnd_;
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
