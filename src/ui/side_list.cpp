#include "ui/side_list.h"

#include <algorithm>

#include "win32/controls.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

NumberStyle UserNumberStyle() {
  wchar_t separator[8] = {};
  NumberStyle style;
  // The lines carry one character for it: a separator outside ASCII leaves the point.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                     static_cast<int>(std::size(separator))) == 2 &&
      separator[0] < 0x80) {
    style.decimal_point = static_cast<char>(separator[0]);
  }
  return style;
}

namespace {
// The list's timer is known by the list's address, which the timer hands back.
UINT_PTR TimerIdOf(const SideList* list) {
  return reinterpret_cast<UINT_PTR>(list);
}
}  // namespace

void SideList::Attach(win32::CountedListBox& listbox, NumberStyle style) {
  list_ = &listbox;
  style_ = style;
  list_->SetItemHeight(kItemHeight);
  SetCount();
}

void CALLBACK SideList::FlushTimer(HWND, UINT, UINT_PTR list, DWORD) {
  reinterpret_cast<SideList*>(list)->Flush();
}

bool SideList::ViewAtEnd() const {
  const long long count = list_->Count();
  const long long top = list_->TopIndex();
  RECT client{};
  GetClientRect(hwnd(), &client);
  const long long visible = std::max<long long>(1, (client.bottom - client.top) / kItemHeight);
  return top + visible >= count;
}

void SideList::SetCount() {
  // Never LB_ADDSTRING: a list box without data keeps only the count.
  list_->SetCount(lines_.size());
}

void SideList::AppendText(std::string line) {
  if (hwnd() != nullptr && !flush_pending_) {
    view_was_at_end_ = ViewAtEnd();
    top_before_ = list_->TopIndex();
    dropped_before_ = lines_.dropped_text_lines();
    // The timer's message comes with the next pump of the window's thread (the recording loop
    // pumps after every pass).
    flush_pending_ = SetTimer(hwnd(), TimerIdOf(this), USER_TIMER_MINIMUM, &FlushTimer) != 0;
  }
  lines_.AppendText(std::move(line));
  if (hwnd() != nullptr && !flush_pending_) Flush();  // no timer to be had: show it now
}

void SideList::CancelFlush() {
  if (flush_pending_ && hwnd() != nullptr) KillTimer(hwnd(), TimerIdOf(this));
  flush_pending_ = false;
}

void SideList::Flush() {
  if (hwnd() == nullptr) return;
  const bool was_pending = flush_pending_;
  CancelFlush();
  const auto dropped = static_cast<long long>(lines_.dropped_text_lines() - dropped_before_);
  const bool at_end = was_pending ? view_was_at_end_ : ViewAtEnd();
  const long long top = was_pending ? top_before_ : list_->TopIndex();
  win32::SetRedraw(hwnd(), false);
  SetCount();
  const long long count = static_cast<long long>(lines_.size());
  // At the end: follow the newest line. Elsewhere: stay on the same lines as the oldest go.
  const long long new_top = at_end ? count - 1 : std::max(0LL, top - (was_pending ? dropped : 0));
  list_->SetTopIndex(std::max(0LL, new_top));
  win32::SetRedraw(hwnd(), true);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void SideList::Reload() {
  if (hwnd() == nullptr) return;
  CancelFlush();
  SetCount();
  list_->SetTopIndex(0);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void SideList::Draw(const DRAWITEMSTRUCT& item) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size()) return;
  const std::string text = lines_.Line(item.itemID, style_);
  const COLORREF old_colour =
      SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int old_mode = SetBkMode(item.hDC, TRANSPARENT);
  win32::TextOutUtf8(item.hDC, item.rcItem.left + 2, item.rcItem.top, text);
  SetBkMode(item.hDC, old_mode);
  SetTextColor(item.hDC, old_colour);
}

}  // namespace kestrova::ui
