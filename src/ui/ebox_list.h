#pragma once
// Ebox: a list box that stores no strings (LBS_NODATA). Its lines live in a ListLines and each is
// formatted only when it is drawn, with the user's decimal separator.

#include <string>

#include "graph/list_lines.h"
#include "text/format.h"
#include "ui/win32_api.h"

namespace kestrova::ui {

class EboxList {
 public:
  // The style bits the list box must be created with.
  static constexpr DWORD kStyle =
      LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL;
  static constexpr int kItemHeight = 13;

  void Attach(HWND listbox, NumberStyle style);
  HWND hwnd() const { return listbox_; }
  ListLines& lines() { return lines_; }
  const ListLines& lines() const { return lines_; }

  // Appends a text line (the oldest go beyond ListLines::kMaxTextLines) and keeps the newest line
  // in view when the view was at the end.
  void AppendText(std::string line);
  // Tells the list box that lines() changed as a whole (a new listing): shows it from the top.
  void Reload();
  // Draws one line for WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  bool ViewAtEnd() const;
  void SetCount();

  HWND listbox_ = nullptr;
  NumberStyle style_;
  ListLines lines_;
};

// The user's decimal separator (LOCALE_SDECIMAL), '.' when it has none of one byte.
NumberStyle UserNumberStyle();

}  // namespace kestrova::ui
