#include "ui/main_window.h"

#include <algorithm>
#include <limits>

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "ui/check_mark_glyph.h"
#include "ui/help_view.h"
#include "ui/resource_ids.h"
#include "ui/rider_remote.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr int kFontPixelHeight = 11;  // 8 point at 96 dots per inch

HMENU AsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

int CALLBACK NoteFontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const char* face) {
  LOGFONTA query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  win32::WindowDc screen = win32::WindowDc::Client(nullptr);
  EnumFontFamiliesExA(screen.get(), &query, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// "MS Sans Serif" where it exists, else the nearest sans face.
HFONT CreateWindowFont() {
  const char* face = "MS Sans Serif";
  for (const char* candidate : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial"}) {
    if (FontInstalled(candidate)) {
      face = candidate;
      break;
    }
  }
  return CreateFontA(-kFontPixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face);
}

SIZE TextSize(HFONT font, const char* text) {
  win32::WindowDc screen = win32::WindowDc::Client(nullptr);
  win32::SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32A(screen.get(), text, lstrlenA(text), &size);
  return size;
}

// A tick box or radio button as wide as the layout gives it, or wider where the font at hand
// (a substitute where "MS Sans Serif" is missing) needs more room for the caption.
int FittedBoxWidth(HFONT font, const ControlRow& control) {
  const int box_and_gap = GetSystemMetrics(SM_CXMENUCHECK) + 6;
  return std::max<int>(control.place.width, TextSize(font, control.caption).cx + box_and_gap);
}

// The first radio button of its group in the table starts the group and takes the tab stop.
bool StartsRadioGroup(const ControlRow& control) {
  for (const ControlRow& row : ControlTable()) {
    if (row.kind == ControlKind::kRadioButton && row.radio_group == control.radio_group) {
      return row.id == control.id;
    }
  }
  return false;
}

}  // namespace

MainWindow::MainWindow() : state_(std::make_unique<RecorderState>()) {}

MainWindow::~MainWindow() {
  // Windows first, while the objects behind the controls still exist; a window destroyed by its
  // owner does not end the program.
  destroying_ = true;
  remote_.reset();  // its timers call into this window
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  loop_.reset();
  platform_.reset();
}

bool MainWindow::Create() {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KESTROVA));
  if (!RegisterClassOnce(kClassName, LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon)) {
    return false;
  }
  RECT frame{0, 0, kClientWidth, kClientHeightAtStart};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  if (!CreateWindowFor(kWindowExStyle, kClassName, kCaption, kWindowStyle, kWindowLeft, kWindowTop,
                       frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr)) {
    return false;
  }
  font_.reset(CreateWindowFont());
  CreateHelpFonts();
  if (!CreateControls()) return false;
  OnCreated();
  events_enabled_ = true;
  hot_key_watch_ = std::make_unique<HotKeyWatch>(hwnd(), kHotKeyPollMessage, kPollIntervalMs);
  if (!hot_key_watch_->running()) SetTimer(hwnd(), kPollTimer, kPollIntervalMs, nullptr);
  return true;
}

HWND MainWindow::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

ColorButtonControl* MainWindow::ColorButton(int id) const {
  const auto it = color_buttons_.find(id);
  return it == color_buttons_.end() ? nullptr : it->second.get();
}

bool MainWindow::CreateControls() {
  for (const ControlRow& control : ControlTable()) {
    if (!CreateControl(control)) return false;
  }
  // Once every control stands, each label knows the room up to its neighbour on the right.
  for (const ControlRow& control : ControlTable()) {
    if (control.kind == ControlKind::kLabel) SetLabelCaption(control.id, control.caption);
  }
  for (const ControlRow& control : ControlTable()) {
    if (control.kind == ControlKind::kTrackBar) GiveWayToCaption(control);
  }
  return true;
}

bool MainWindow::CreateControl(const ControlRow& control) {
  if (Windowless(control.kind)) return true;  // painted by its panel
  HWND parent = control.parent == kNoControl ? hwnd() : Control(control.parent);
  const bool own_class =
      control.kind == ControlKind::kPanel || control.kind == ControlKind::kImage ||
      control.kind == ControlKind::kColorButton || control.kind == ControlKind::kDrawButton ||
      control.kind == ControlKind::kRichText;
  HWND created =
      own_class ? CreateOwnControl(control, parent) : CreateWindowControl(control, parent);
  if (created == nullptr) return false;
  controls_[control.id] = created;
  // The contact button has its own font; the help pages bring theirs.
  HFONT font = control.kind == ControlKind::kDrawButton ? contact_font_.get()
               : control.kind == ControlKind::kRichText ? nullptr
                                                        : font_.get();
  if (font != nullptr) SendMessageA(created, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  PlaceInZOrder(control, created);
  return true;
}

// The controls of the program's own classes: panels, images, colour buttons, the contact button
// and the help pages' view.
HWND MainWindow::CreateOwnControl(const ControlRow& control, HWND parent) {
  const Place& at = control.place;
  switch (control.kind) {
    case ControlKind::kPanel: {
      auto panel = std::make_unique<PanelWindow>();
      const bool made = panel->Create(parent, control.id, at.x, at.y, at.width, at.height,
                                      control.visible, control.bevel == Bevel::kLoweredInner);
      HWND created = made ? panel->hwnd() : nullptr;
      if (control.id == kHelpPanel) panel->SetDrawing([this](HDC dc) { PaintHelpPanel(dc); });
      own_children_.push_back(std::move(panel));
      return created;
    }
    case ControlKind::kImage: {
      auto image = std::make_unique<ImageWindow>();
      const bool made = image->Create(parent, control.id, at.x, at.y, at.width, at.height,
                                      control.visible, control.cursor == Cursor::kCrosshair);
      HWND created = made ? image->hwnd() : nullptr;
      images_[control.id] = image.get();
      own_children_.push_back(std::move(image));
      return created;
    }
    case ControlKind::kColorButton: {
      auto button = std::make_unique<ColorButtonControl>();
      if (!button->Create(parent, control.id, at.x, at.y, at.width, at.height, "")) return nullptr;
      button->SetColor(static_cast<COLORREF>(control.initial));
      if (!control.visible) ShowWindow(button->hwnd(), SW_HIDE);
      HWND created = button->hwnd();
      color_buttons_[control.id] = std::move(button);
      return created;
    }
    case ControlKind::kDrawButton:
      return contact_button_.Create(parent, control.id, at.x, at.y, at.width, at.height,
                                    control.caption)
                 ? contact_button_.hwnd()
                 : nullptr;
    case ControlKind::kRichText:
      return CreateHelpView(parent, control.id, at.x, at.y, at.width, at.height);
    default:
      return nullptr;
  }
}

// The controls of the system's classes, with their initial states.
HWND MainWindow::CreateWindowControl(const ControlRow& control, HWND parent) {
  const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | (control.visible ? WS_VISIBLE : 0);
  const Place& at = control.place;
  auto make = [&](DWORD ex_style, const char* class_name, DWORD style, int width, int height) {
    return CreateWindowExA(ex_style, class_name, control.caption, child | style, at.x, at.y, width,
                           height, parent, AsMenu(control.id), GetModuleHandleA(nullptr), nullptr);
  };
  auto set = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window != nullptr) SendMessageA(window, message, wparam, lparam);
    return window;
  };
  const WPARAM check = control.initial ? BST_CHECKED : 0;
  switch (control.kind) {
    case ControlKind::kLabel: {
      // One line: a label sized to its text never wraps its last word out of sight.
      const SIZE size = TextSize(font_.get(), control.caption);
      return make(0, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, at.width ? at.width : size.cx,
                  at.height ? at.height : size.cy);
    }
    case ControlKind::kEdit:
      return make(WS_EX_CLIENTEDGE, "EDIT", WS_TABSTOP | ES_AUTOHSCROLL, at.width, at.height);
    case ControlKind::kListBox:
      return make(WS_EX_CLIENTEDGE, "LISTBOX", WS_TABSTOP | SideList::kStyle, at.width, at.height);
    case ControlKind::kButton:
      return make(0, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON, at.width, at.height);
    case ControlKind::kOkButton:
      return set(make(0, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON, at.width, at.height), BM_SETIMAGE,
                 IMAGE_BITMAP, reinterpret_cast<LPARAM>(ok_glyph_.get()));
    case ControlKind::kCheckBox:
      // A group mark keeps a check box out of the radio buttons' group.
      return set(make(0, "BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
                      FittedBoxWidth(font_.get(), control), at.height),
                 BM_SETCHECK, check, 0);
    case ControlKind::kRadioButton: {
      const DWORD group = StartsRadioGroup(control) ? WS_GROUP | WS_TABSTOP : 0;
      return set(make(0, "BUTTON", BS_AUTORADIOBUTTON | group, FittedBoxWidth(font_.get(), control),
                      at.height),
                 BM_SETCHECK, check, 0);
    }
    case ControlKind::kTrackBar: {
      HWND bar =
          make(0, TRACKBAR_CLASSA, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, at.width, at.height);
      set(bar, TBM_SETRANGEMIN, FALSE, control.range_min);
      set(bar, TBM_SETRANGEMAX, FALSE, control.range_max);
      set(bar, TBM_SETPAGESIZE, 0, control.page_step);
      set(bar, TBM_SETPOS, TRUE, control.initial);
      track_positions_[control.id] = control.initial;
      return bar;
    }
    case ControlKind::kUpDown: {
      // No alignment flag, so the partner edit keeps its size.
      HWND updown = make(0, UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                         at.width, at.height);
      set(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(control.partner)), 0);
      set(updown, UDM_SETRANGE32, static_cast<WPARAM>(control.range_min),
          static_cast<LPARAM>(control.range_max));
      set(updown, UDM_SETPOS32, 0, control.initial);
      limit_positions_[control.id] = static_cast<std::int16_t>(control.initial);
      return updown;
    }
    default:
      return nullptr;
  }
}

void MainWindow::PlaceInZOrder(const ControlRow& control, HWND created) {
  // The keyboard goes from control to control in the order of the table, as in a dialog, where
  // the first control is the top one; and where a control overlaps earlier ones it lies above
  // them, directly above the first. Two controls that both take the keyboard keep the table's
  // order, which is also what makes mph and kph (one pixel over each other) one radio group.
  auto takes_keys = [](HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_TABSTOP) ||
           (SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON);
  };
  RECT place{};
  GetWindowRect(created, &place);
  HWND insert_after = HWND_BOTTOM;
  for (const ControlRow& earlier : ControlTable()) {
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

void MainWindow::GiveWayToCaption(const ControlRow& bar) {
  // A track bar's caption overlaps its top rows; the bar gives them up, so that its focus
  // rectangle does not cut through the caption's text.
  HWND bar_window = Control(bar.id);
  RECT bar_place{};
  GetWindowRect(bar_window, &bar_place);
  int covered = 0;
  for (const ControlRow& label : ControlTable()) {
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

int MainWindow::LabelRoom(const ControlRow& label) const {
  // Up to the nearest visible control to its right on the same row of the same panel.
  const int top = label.place.y;
  const int bottom = label.place.y + kFontPixelHeight + 2;
  int room = std::numeric_limits<int>::max();
  for (const ControlRow& other : ControlTable()) {
    if (other.parent != label.parent || other.place.x <= label.place.x || Windowless(other.kind)) {
      continue;
    }
    HWND window = Control(other.id);
    if (window == nullptr || !(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT place{};
    GetWindowRect(window, &place);
    const int other_bottom = other.place.y + static_cast<int>(place.bottom - place.top);
    if (other.place.y >= bottom || other_bottom <= top) continue;
    room = std::min(room, other.place.x - label.place.x);
  }
  return room;
}

HFONT MainWindow::NarrowFontFor(const std::string& caption, int width) {
  // The window's face and height, its characters narrowed until the caption fits.
  LOGFONTA face{};
  GetObjectA(font_.get(), sizeof face, &face);
  TEXTMETRICA metrics{};
  {
    win32::WindowDc screen = win32::WindowDc::Client(nullptr);
    win32::SelectedObject selected(screen.get(), font_.get());
    GetTextMetricsA(screen.get(), &metrics);
  }
  for (LONG character_width = metrics.tmAveCharWidth - 1; character_width > 1; --character_width) {
    win32::UniqueFont& font = narrow_fonts_[character_width];
    if (!font) {
      face.lfWidth = character_width;
      font.reset(CreateFontIndirectA(&face));
    }
    if (font && TextSize(font.get(), caption.c_str()).cx <= width) return font.get();
  }
  return font_.get();
}

void MainWindow::SetLabelCaption(int id, const std::string& caption) {
  // Sized to its text, as the window's labels are: a shorter caption leaves no old text behind,
  // a longer one is not cut off; where the substitute of the window's font is wider than the
  // room up to the next control, the characters are narrowed rather than run into it.
  const ControlRow* row = FindControl(id);
  HWND label = Control(id);
  if (row == nullptr || label == nullptr) return;
  constexpr int kGap = 3;
  HFONT font = font_.get();
  SIZE size = TextSize(font, caption.c_str());
  const int room = LabelRoom(*row);
  if (room != std::numeric_limits<int>::max() && size.cx > room - kGap) {
    font = NarrowFontFor(caption, room - kGap);
    size = TextSize(font, caption.c_str());
  }
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowTextA(label, caption.c_str());
  if (row->place.width == 0) {
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(label, nullptr, TRUE);
}

void MainWindow::LoadIndicatorPictures() {
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    IndicatorPicture& picture = indicators_[i];
    picture.bitmap.reset(static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr),
                                                         MAKEINTRESOURCEA(kIndicatorPictures[i]),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    picture.dc.reset(CreateCompatibleDC(nullptr));
    if (!picture.bitmap || !picture.dc) continue;
    picture.selected.emplace(picture.dc.get(), picture.bitmap.get());
    for (const ControlRow& control : ControlTable()) {
      if (control.picture == kIndicatorPictures[i])
        images_.at(control.id)->SetPicture(picture.dc.get());
    }
  }
}

void MainWindow::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd(), GWL_EXSTYLE)));
  SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MainWindow::Checked(int id) const {
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wparam, lparam);
      return 0;
    case WM_HSCROLL:
      OnHScroll(lparam);
      return 0;
    case WM_DRAWITEM:
      return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_MEASUREITEM:
      if (wparam == kSideList) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = SideList::kItemHeight;
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnCtlColor(reinterpret_cast<HDC>(wparam));
    case WM_TIMER:
      if (wparam == kPollTimer && events_enabled_) OnPollTimer();
      return 0;
    case kHotKeyPollMessage:
      if (hot_key_watch_) hot_key_watch_->PollTaken();
      if (events_enabled_) OnPollTimer();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd(), focus)) last_focus_ = focus;
      }
      break;  // the default focuses the window itself, which hands the focus on below
    case WM_SETFOCUS:
      FocusControl();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      break;
  }
  return win32::WindowBase::HandleMessage(message, wparam, lparam);
}

void MainWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (!events_enabled_ || lparam == 0) return;
  const ControlRow* control = FindControl(LOWORD(wparam));
  if (control == nullptr) return;
  const WORD code = HIWORD(wparam);
  switch (control->kind) {
    case ControlKind::kEdit:
      if (code == EN_CHANGE) RaiseEventOf(control->id);
      return;
    case ControlKind::kRadioButton:
      if (code != BN_CLICKED) return;
      // The clicked one is ticked, the others of its group cleared.
      for (const ControlRow& row : ControlTable()) {
        if (row.kind == ControlKind::kRadioButton && row.radio_group == control->radio_group) {
          SendMessageA(Control(row.id), BM_SETCHECK, row.id == control->id ? BST_CHECKED : 0, 0);
        }
      }
      RaiseEventOf(control->id);
      return;
    case ControlKind::kColorButton:
      // A chosen colour is the button's event, even when it is the same colour.
      if (code == BN_CLICKED &&
          ColorButton(control->id)->ChooseWithDialog(hwnd(), custom_colours_)) {
        RaiseEventOf(control->id);
      }
      return;
    default:
      if (code == BN_CLICKED) RaiseEventOf(control->id);
      return;
  }
}

void MainWindow::OnHScroll(LPARAM lparam) {
  HWND sender = reinterpret_cast<HWND>(lparam);
  const ControlRow* control = FindControl(GetDlgCtrlID(sender));
  if (!events_enabled_ || control == nullptr || control->kind != ControlKind::kTrackBar) return;
  const int position = static_cast<int>(SendMessageA(sender, TBM_GETPOS, 0, 0));
  // Only a moved position is a change (the end of a drag repeats the last one).
  if (position == track_positions_[control->id]) return;
  track_positions_[control->id] = position;
  RaiseEventOf(control->id);
}

void MainWindow::RaiseEventOf(int id) {
  const ControlRow* control = FindControl(id);
  if (control != nullptr && control->handler != nullptr) (this->*(control->handler))();
}

LRESULT MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_LISTBOX && item.hwndItem == side_list_.hwnd()) {
    side_list_.Draw(item);
    return TRUE;
  }
  if (FlatButton* button = FlatButton::FromHwnd(item.hwndItem)) {
    button->Draw(item);
    return TRUE;
  }
  return FALSE;
}

LRESULT MainWindow::OnCtlColor(HDC dc) {
  // Labels and boxes sit on the button face of their panel.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void MainWindow::FocusControl() {
  // Back to the control that had the focus, or the first one of the keyboard's order.
  HWND target = last_focus_;
  if (target == nullptr || !IsChild(hwnd(), target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
  }
  if (target != nullptr) SetFocus(target);
}

void MainWindow::OnClose() {
  if (loop_running_) {
    // The recording goes on until it is stopped; StartRecording closes the window after that.
    close_requested_ = true;
    return;
  }
  OnClosing();
  DestroyWindow(hwnd());
}

void MainWindow::OnDestroy() {
  events_enabled_ = false;
  hot_key_watch_.reset();
  KillTimer(hwnd(), kPollTimer);
  if (!destroying_) PostQuitMessage(0);
}

}  // namespace kestrova::ui
