#include "ui/control_builder.h"

#include <algorithm>
#include <limits>

#include "ui/side_list.h"
#include "win32/controls.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

namespace {

constexpr int kFontPixelHeight = 11;  // 8 point at 96 dots per inch

HMENU AsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const wchar_t* face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  win32::WindowDc screen = win32::WindowDc::Client(nullptr);
  EnumFontFamiliesExW(screen.get(), &query, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// "MS Sans Serif" where it exists, else the nearest sans face.
HFONT CreateWindowFont() {
  const wchar_t* face = L"MS Sans Serif";
  for (const wchar_t* candidate :
       {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma", L"Arial"}) {
    if (FontInstalled(candidate)) {
      face = candidate;
      break;
    }
  }
  return CreateFontW(-kFontPixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face);
}

SIZE TextSize(HFONT font, std::string_view text) {
  const std::wstring wide = win32::WideFromUtf8(text);
  win32::WindowDc screen = win32::WindowDc::Client(nullptr);
  win32::SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}

// A tick box or radio button as wide as the layout gives it, or wider where the font at hand
// (a substitute where "MS Sans Serif" is missing) needs more room for the caption.
int FittedBoxWidth(HFONT font, const ControlRow& control) {
  const int box_and_gap = GetSystemMetrics(SM_CXMENUCHECK) + 6;
  return std::max<int>(control.place.width, TextSize(font, control.caption).cx + box_and_gap);
}

bool OwnClass(ControlKind kind) {
  return kind == ControlKind::kPanel || kind == ControlKind::kImage ||
         kind == ControlKind::kColorButton || kind == ControlKind::kDrawButton ||
         kind == ControlKind::kRichText;
}

}  // namespace

bool ControlBuilder::Build(HWND window, std::span<const ControlRow> table,
                           const OwnControlMaker& make_own) {
  window_ = window;
  table_ = table;
  font_.reset(CreateWindowFont());
  for (const ControlRow& row : table_) {
    if (Windowless(row.kind)) continue;  // painted by its panel
    HWND parent = row.parent == kNoControl ? window_ : Control(row.parent);
    HWND created = OwnClass(row.kind) ? make_own(row, parent) : CreateSystemControl(row, parent);
    if (created == nullptr) return false;
    controls_[row.id] = created;
    // The rich-text view comes from the maker (its library is loaded first) but is the system's.
    if (!OwnClass(row.kind) || row.kind == ControlKind::kRichText) MakeTyped(row, created);
    // The drawn button has a font of its own, the rich-text view's pages bring theirs.
    if (row.kind != ControlKind::kDrawButton && row.kind != ControlKind::kRichText) {
      win32::SetFont(created, font_.get());
    }
    PlaceInZOrder(row, created);
  }
  // Once every control stands, each label knows the room up to its neighbour on the right.
  for (const ControlRow& row : table_) {
    if (row.kind == ControlKind::kLabel) SetLabelCaption(row.id, row.caption);
  }
  for (const ControlRow& row : table_) {
    if (row.kind == ControlKind::kTrackBar) GiveWayToCaption(row);
  }
  JoinRadioGroups();
  return true;
}

void ControlBuilder::MakeTyped(const ControlRow& control, HWND created) {
  const win32::ControlKey key;
  std::unique_ptr<win32::SystemControl>& typed = typed_[control.id];
  switch (control.kind) {
    case ControlKind::kLabel:
      typed = std::make_unique<win32::Label>(key, created);
      return;
    case ControlKind::kEdit:
      typed = std::make_unique<win32::Edit>(key, created);
      return;
    case ControlKind::kListBox:
      typed = std::make_unique<win32::CountedListBox>(key, created);
      return;
    case ControlKind::kButton:
    case ControlKind::kOkButton:
      typed = std::make_unique<win32::PushButton>(key, created);
      return;
    case ControlKind::kCheckBox:
      typed = std::make_unique<win32::CheckBox>(key, created);
      return;
    case ControlKind::kRadioButton:
      typed = std::make_unique<win32::RadioButton>(key, created);
      return;
    case ControlKind::kTrackBar:
      typed = std::make_unique<win32::TrackBar>(key, created);  // its initial position is seen
      return;
    case ControlKind::kUpDown:
      typed = std::make_unique<win32::UpDown>(key, created);
      return;
    case ControlKind::kRichText:
      typed = std::make_unique<win32::RichText>(key, created);
      return;
    default:
      typed_.erase(control.id);
      return;
  }
}

void ControlBuilder::JoinRadioGroups() {
  for (const ControlRow& row : table_) {
    if (row.kind != ControlKind::kRadioButton) continue;
    std::vector<win32::RadioButton*> group;
    for (const ControlRow& other : table_) {
      if (other.kind == ControlKind::kRadioButton && other.radio_group == row.radio_group) {
        group.push_back(&Typed<win32::RadioButton>(other.id));
      }
    }
    Typed<win32::RadioButton>(row.id).SetGroup(std::move(group));
  }
}

win32::SystemControl* ControlBuilder::SystemControlOf(int id) const {
  const auto it = typed_.find(id);
  return it == typed_.end() ? nullptr : it->second.get();
}

HWND ControlBuilder::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

const ControlRow* ControlBuilder::Row(int id) const {
  const auto it = std::find_if(table_.begin(), table_.end(),
                               [id](const ControlRow& row) { return row.id == id; });
  return it == table_.end() ? nullptr : &*it;
}

// The first radio button of its group in the table starts the group and takes the tab stop.
bool ControlBuilder::StartsRadioGroup(const ControlRow& control) const {
  for (const ControlRow& row : table_) {
    if (row.kind == ControlKind::kRadioButton && row.radio_group == control.radio_group) {
      return row.id == control.id;
    }
  }
  return false;
}

// The controls of the system's classes, with their initial states.
HWND ControlBuilder::CreateSystemControl(const ControlRow& control, HWND parent) {
  const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | (control.visible ? WS_VISIBLE : 0);
  const Place& at = control.place;
  const std::wstring caption = win32::WideFromUtf8(control.caption);
  auto make = [&](DWORD ex_style, const wchar_t* class_name, DWORD style, int width, int height) {
    return CreateWindowExW(ex_style, class_name, caption.c_str(), child | style, at.x, at.y, width,
                           height, parent, AsMenu(control.id), GetModuleHandleW(nullptr), nullptr);
  };
  auto set = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window != nullptr) SendMessageW(window, message, wparam, lparam);
    return window;
  };
  const WPARAM check = control.initial ? BST_CHECKED : 0;
  switch (control.kind) {
    case ControlKind::kLabel: {
      // One line: a label sized to its text never wraps its last word out of sight.
      const SIZE size = TextSize(font_.get(), control.caption);
      return make(0, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, at.width ? at.width : size.cx,
                  at.height ? at.height : size.cy);
    }
    case ControlKind::kEdit:
      return make(WS_EX_CLIENTEDGE, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, at.width, at.height);
    case ControlKind::kListBox:
      return make(WS_EX_CLIENTEDGE, L"LISTBOX", WS_TABSTOP | SideList::kStyle, at.width, at.height);
    case ControlKind::kButton:
      return make(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, at.width, at.height);
    case ControlKind::kOkButton:
      return set(make(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, at.width, at.height), BM_SETIMAGE,
                 IMAGE_BITMAP, reinterpret_cast<LPARAM>(ok_glyph_));
    case ControlKind::kCheckBox:
      // A group mark keeps a check box out of the radio buttons' group.
      return set(make(0, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
                      FittedBoxWidth(font_.get(), control), at.height),
                 BM_SETCHECK, check, 0);
    case ControlKind::kRadioButton: {
      const DWORD group = StartsRadioGroup(control) ? WS_GROUP | WS_TABSTOP : 0;
      return set(make(0, L"BUTTON", BS_AUTORADIOBUTTON | group,
                      FittedBoxWidth(font_.get(), control), at.height),
                 BM_SETCHECK, check, 0);
    }
    case ControlKind::kTrackBar: {
      HWND bar =
          make(0, TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, at.width, at.height);
      set(bar, TBM_SETRANGEMIN, FALSE, control.range_min);
      set(bar, TBM_SETRANGEMAX, FALSE, control.range_max);
      set(bar, TBM_SETPAGESIZE, 0, control.page_step);
      set(bar, TBM_SETPOS, TRUE, control.initial);
      return bar;
    }
    case ControlKind::kUpDown: {
      // No alignment flag, so the partner edit keeps its size.
      HWND updown = make(0, UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                         at.width, at.height);
      set(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(control.partner)), 0);
      set(updown, UDM_SETRANGE32, static_cast<WPARAM>(control.range_min),
          static_cast<LPARAM>(control.range_max));
      set(updown, UDM_SETPOS32, 0, control.initial);
      return updown;
    }
    default:
      return nullptr;
  }
}

void ControlBuilder::PlaceInZOrder(const ControlRow& control, HWND created) {
  // The keyboard goes from control to control in the order of the table, as in a dialog, where
  // the first control is the top one; and where a control overlaps earlier ones it lies above
  // them, directly above the first. Two controls that both take the keyboard keep the table's
  // order, which is also what makes mph and kph (one pixel over each other) one radio group.
  auto takes_keys = [](HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) ||
           (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON);
  };
  RECT place{};
  GetWindowRect(created, &place);
  HWND insert_after = HWND_BOTTOM;
  for (const ControlRow& earlier : table_) {
    if (earlier.id == control.id) break;
    HWND sibling = earlier.parent == control.parent ? Control(earlier.id) : nullptr;
    RECT other{}, common{};
    if (sibling == nullptr || !GetWindowRect(sibling, &other) ||
        !IntersectRect(&common, &place, &other) || (takes_keys(created) && takes_keys(sibling))) {
      continue;
    }
    HWND above = GetWindow(sibling, GW_HWNDPREV);
    insert_after = above != nullptr ? above : HWND_TOP;
    break;
  }
  SetWindowPos(created, insert_after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlBuilder::GiveWayToCaption(const ControlRow& bar) {
  // A track bar's caption overlaps its top rows; the bar gives them up, so that its focus
  // rectangle does not cut through the caption's text.
  HWND bar_window = Control(bar.id);
  RECT bar_place{};
  GetWindowRect(bar_window, &bar_place);
  int covered = 0;
  for (const ControlRow& label : table_) {
    HWND label_window = label.kind == ControlKind::kLabel && label.parent == bar.parent
                            ? Control(label.id)
                            : nullptr;
    RECT place{}, common{};
    if (label_window == nullptr || !GetWindowRect(label_window, &place) ||
        !IntersectRect(&common, &place, &bar_place) || place.top >= bar_place.top) {
      continue;
    }
    covered = std::max<int>(covered, common.bottom - bar_place.top);
  }
  if (covered == 0) return;
  SetWindowRgn(
      bar_window,
      CreateRectRgn(0, covered, bar_place.right - bar_place.left, bar_place.bottom - bar_place.top),
      FALSE);  // the window owns the region from now on
}

int ControlBuilder::LabelRoom(const ControlRow& label) const {
  // Up to the nearest visible control to its right on the same row of the same panel.
  const int top = label.place.y;
  const int bottom = label.place.y + kFontPixelHeight + 2;
  int room = std::numeric_limits<int>::max();
  for (const ControlRow& other : table_) {
    if (other.parent != label.parent || other.place.x <= label.place.x || Windowless(other.kind)) {
      continue;
    }
    HWND window = Control(other.id);
    if (window == nullptr || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT place{};
    GetWindowRect(window, &place);
    const int other_bottom = other.place.y + static_cast<int>(place.bottom - place.top);
    if (other.place.y >= bottom || other_bottom <= top) continue;
    room = std::min(room, other.place.x - label.place.x);
  }
  return room;
}

HFONT ControlBuilder::NarrowFontFor(const std::string& caption, int width) {
  // The window's face and height, its characters narrowed until the caption fits.
  LOGFONTW face{};
  GetObjectW(font_.get(), sizeof face, &face);
  TEXTMETRICW metrics{};
  {
    win32::WindowDc screen = win32::WindowDc::Client(nullptr);
    win32::SelectedObject selected(screen.get(), font_.get());
    GetTextMetricsW(screen.get(), &metrics);
  }
  for (LONG character_width = metrics.tmAveCharWidth - 1; character_width > 1; --character_width) {
    win32::UniqueFont& font = narrow_fonts_[character_width];
    if (!font) {
      face.lfWidth = character_width;
      font.reset(CreateFontIndirectW(&face));
    }
    if (font && TextSize(font.get(), caption).cx <= width) return font.get();
  }
  return font_.get();
}

void ControlBuilder::SetLabelCaption(int id, const std::string& caption) {
  // Sized to its text, as the window's labels are: a shorter caption leaves no old text behind,
  // a longer one is not cut off; where the substitute of the window's font is wider than the
  // room up to the next control, the characters are narrowed rather than run into it.
  const ControlRow* row = Row(id);
  HWND label = Control(id);
  if (row == nullptr || label == nullptr) return;
  constexpr int kGap = 3;
  HFONT font = font_.get();
  SIZE size = TextSize(font, caption);
  const int room = LabelRoom(*row);
  if (room != std::numeric_limits<int>::max() && size.cx > room - kGap) {
    font = NarrowFontFor(caption, room - kGap);
    size = TextSize(font, caption);
  }
  win32::SetFont(label, font);
  win32::SetText(label, caption);
  if (row->place.width == 0) {
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(label, nullptr, TRUE);
}

}  // namespace kestrova::ui
