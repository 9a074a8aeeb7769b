#pragma once
// The side list: a list box that stores no strings (LBS_NODATA). Its lines live in a ListLines and
// each is formatted only when it is drawn, with the user's decimal separator.

#include <string>

#include "graph/list_lines.h"
#include "text/format.h"
#include "win32/controls.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

class SideList {
 public:
  SideList() = default;
  SideList(const SideList&) = delete;
  SideList& operator=(const SideList&) = delete;
  ~SideList() { CancelFlush(); }
  // The style bits the list box must be created with.
  static constexpr DWORD kStyle =
      LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL;
  static constexpr int kItemHeight = 13;

  // The list box the lines show in, made by the control builder and outliving the list.
  void Attach(win32::CountedListBox& listbox, NumberStyle style);
  HWND hwnd() const { return list_ != nullptr ? list_->hwnd() : nullptr; }
  ListLines& lines() { return lines_; }
  const ListLines& lines() const { return lines_; }

  // Appends a text line (the oldest go beyond ListLines::kMaxTextLines). The list box learns of
  // appended lines at the next message pump, all at once: calibration appends some 200 lines a
  // pass, and updating the list box for each would take seconds while the strip is lost. The
  // newest line is then kept in view when the view was at the end.
  void AppendText(std::string line);
  // Brings the list box up to date with the appended lines now.
  void Flush();
  // Tells the list box that lines() changed as a whole (a new listing): shows it from the top.
  void Reload();
  // Draws one line for WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  static void CALLBACK FlushTimer(HWND listbox, UINT, UINT_PTR list, DWORD);
  bool ViewAtEnd() const;
  void SetCount();
  void CancelFlush();

  win32::CountedListBox* list_ = nullptr;
  NumberStyle style_;
  ListLines lines_;
  // The list box as it stood before the first line of the batch not yet shown.
  bool flush_pending_ = false;
  bool view_was_at_end_ = false;
  long long top_before_ = 0;
  std::uint64_t dropped_before_ = 0;
};

// The user's decimal separator (LOCALE_SDECIMAL), '.' when it has none of one byte.
NumberStyle UserNumberStyle();

}  // namespace kestrova::ui
