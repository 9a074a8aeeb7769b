/*
 * Runs the life of the form's window, from creating it and its controls to shutting it down.
 * Create makes the frame, then the font, then one window per layout entry, lets FormCreate do its
 * setup and only then turns events on. After that HandleMessage receives the messages, and
 * OnCommand and OnHScroll use the control id to find the layout entry whose handler RunHandler
 * calls. The handles are kept in controls_, indexed by id, and events_enabled_ decides whether
 * notifications get through. Closing is put off while a recording loop runs, and the destructor
 * takes the window down before the objects its controls rely on.
 */
#include "ui/form1.h"

#include <algorithm>

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "ui/resource_ids.h"
#include "ui/rider_remote.h"
#include "ui/win32_api.h"

namespace kestrova::ui {

namespace {

// There is no sizing border and no minimise or maximise box, so the user can't resize the window,
// and without WS_VISIBLE it stays hidden until it is shown explicitly. WS_CLIPCHILDREN keeps the
// form's own painting off its controls.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;
// 8 * 96 / 72 = 10.67, rounded to 11.
constexpr int kFontPixelHeight = 11;  // 8 point at 96 dots per inch

// CreateWindowEx takes a child's id in its menu parameter. Going through INT_PTR widens the int to
// pointer size before the cast.
HMENU AsMenu(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

int CALLBACK NoteFontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration, as one match is enough.
  return 0;
}

bool FontInstalled(const char* face) {
  LOGFONTA query{};
  // DEFAULT_CHARSET makes the query match the face in whatever character set it offers.
  query.lfCharSet = DEFAULT_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters and always terminates, so a longer name is cut and
  // can't overrun the field.
  lstrcpynA(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  WindowDc screen = WindowDc::Client(nullptr);
  EnumFontFamiliesExA(screen.get(), &query, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// "MS Sans Serif" where it exists, else the nearest sans face.
HFONT CreateFormFont() {
  // Stays the answer when none of the candidates is installed; the font mapper then picks a
  // substitute when the font is used.
  const char* face = "MS Sans Serif";
  for (const char* candidate : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial"}) {
    if (FontInstalled(candidate)) {
      face = candidate;
      break;
    }
  }
  // The negative height asks for a character height of 11 pixels; a positive one would count the
  // internal leading too and give smaller letters.
  return CreateFontA(-kFontPixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face);
}

// Measures the text as a single line in the given font. The size stays 0 by 0 if measuring fails.
// `selected` is declared after `screen`, so it is destroyed first, while the device context still
// exists.
SIZE TextSize(HFONT font, const char* text) {
  WindowDc screen = WindowDc::Client(nullptr);
  SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32A(screen.get(), text, lstrlenA(text), &size);
  return size;
}

// A tick box or radio button as wide as the layout gives it, or wider where the font at hand
// (a substitute where "MS Sans Serif" is missing) needs more room for the caption.
int FittedBoxWidth(HFONT font, const ControlSpec& control) {
  // With a check mark metric of 15 this is 21, so a caption 90 pixels wide needs 111 and a control
  // laid out at 105 grows to that.
  const int box_and_gap = GetSystemMetrics(SM_CXMENUCHECK) + 6;
  return std::max<int>(control.width, TextSize(font, control.caption).cx + box_and_gap);
}

// Inverts ColorButtonId by trying the numbers 1 to 9, so it holds even if the ids are not
// consecutive. Zero means the id is no colour button.
int ColorButtonNumber(int id) {
  for (int number = 1; number <= 9; ++number) {
    if (ColorButtonId(number) == id) return number;
  }
  return 0;
}

}  // namespace

TForm1::TForm1() : state_(std::make_unique<RecorderState>()) {
  int highest = kImage4;
  // controls_ is indexed by id - kImage4, so kImage4 must be the lowest id in the layout. If the
  // highest were kImage4 + 77, the vector would get 78 slots, each null until its control exists.
  for (const ControlSpec& control : FormLayout()) highest = std::max<int>(highest, control.id);
  controls_.assign(static_cast<std::size_t>(highest - kImage4 + 1), nullptr);
}

TForm1::~TForm1() {
  // Windows first, while the objects behind the controls still exist; a form destroyed by its
  // owner does not end the program.
  destroying_ = true;
  remote_.reset();  // its timers call into this window
  // DestroyWindow sends WM_DESTROY before it returns, so OnDestroy runs inside this call and sees
  // destroying_ already set.
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  loop_.reset();
  platform_.reset();
  for (IndicatorPicture& picture : indicators_) {
    // GDI does not delete a bitmap that is still selected into a device context, so the original
    // goes back in before the members are released. It is null where loading the picture failed.
    if (picture.original != nullptr) SelectObject(picture.dc.get(), picture.original);
  }
}

bool TForm1::Create() {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KESTROVA));
  if (!RegisterClassOnce(kClassName, LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon)) {
    return false;
  }
  // Turns the wanted client size into an outer size; FALSE says that the window has no menu.
  RECT frame{0, 0, kFormClientWidth, kFormClientHeightAtStart};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  if (!CreateWindowFor(kFormExStyle, kClassName, kCaption, kFormStyle, kFormLeft, kFormTop,
                       frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr)) {
    return false;
  }
  // Needed before the controls, because labels and tick boxes are measured with this font and each
  // control is told to use it.
  font_.reset(CreateFormFont());
  if (!CreateControls()) return false;
  FormCreate();
  // Set only now because filling in the controls already raises notifications, such as the text
  // change when an up-down writes its first position. Until here OnCommand and OnHScroll drop
  // them, so no handler runs on a half-built form.
  events_enabled_ = true;
  SetTimer(hwnd(), kTimer1, kTimer1IntervalMs, nullptr);
  return true;
}

// Gives nullptr for an id outside the table and for a control not created yet. During creation it
// therefore finds just the entries that came earlier in the layout.
HWND TForm1::Control(int id) const {
  const int index = id - kImage4;
  if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
  return controls_[static_cast<std::size_t>(index)];
}

// Button numbers start at 1 and the array at 0, so number 9 is element 8.
TColorBtn* TForm1::ColorButton(int id) {
  const int number = ColorButtonNumber(id);
  return number == 0 ? nullptr : &color_buttons_[static_cast<std::size_t>(number - 1)];
}

// Stops at the first failure. Windows made up to then are children of the form and go when it is
// destroyed.
bool TForm1::CreateControls() {
  for (const ControlSpec& control : FormLayout()) {
    if (!CreateControl(control)) return false;
  }
  return true;
}

// Each kind leaves its window in `created`, and the shared tail records it, sets the font and
// raises it. The parent must come earlier in the layout, or its lookup gives nullptr.
bool TForm1::CreateControl(const ControlSpec& control) {
  HWND parent = control.parent == kNoControl ? hwnd() : Control(control.parent);
  const DWORD visible = control.visible ? WS_VISIBLE : 0;
  const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | visible;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  auto make = [&](DWORD ex_style, const char* class_name, DWORD style, int width, int height) {
    return CreateWindowExA(ex_style, class_name, control.caption, child | style, control.x,
                           control.y, width, height, parent, AsMenu(control.id), instance, nullptr);
  };
  HWND created = nullptr;
  switch (control.kind) {
    case ControlKind::kPanel: {
      auto panel = std::make_unique<PanelWindow>();
      if (panel->Create(parent, control.id, control.x, control.y, control.width, control.height,
                        control.visible, control.bevel == Bevel::kLoweredInner)) {
        created = panel->hwnd();
      }
      own_children_.push_back(std::move(panel));
      break;
    }
    case ControlKind::kImage: {
      auto image = std::make_unique<ImageWindow>();
      if (image->Create(parent, control.id, control.x, control.y, control.width, control.height,
                        control.visible, control.id == kImage1)) {
        created = image->hwnd();
      }
      // The raw pointers taken here stay valid after the move below: moving a unique_ptr hands
      // over ownership without moving the object, and own_children_ then keeps it alive.
      if (control.id == kImage1) image1_ = image.get();
      if (control.id == kImage4) image4_ = image.get();
      // Slots 0, 1 and 2 must match the order REC, PAUSE, CARS in LoadIndicatorPictures, which
      // pairs pictures and images by index.
      if (control.id == kImage2) indicator_images_[0] = image.get();
      if (control.id == kImage3) indicator_images_[1] = image.get();
      if (control.id == kImage6) indicator_images_[2] = image.get();
      own_children_.push_back(std::move(image));
      break;
    }
    case ControlKind::kLabel: {
      SIZE size = TextSize(font_.get(), control.caption);
      // Width and height are decided separately, so a layout may fix one and leave the other at 0
      // to be measured. SS_NOPREFIX shows an ampersand as it is.
      created = make(0, "STATIC", SS_LEFT | SS_NOPREFIX, control.width ? control.width : size.cx,
                     control.height ? control.height : size.cy);
      break;
    }
    case ControlKind::kEdit:
      created = make(WS_EX_CLIENTEDGE, "EDIT", WS_TABSTOP | ES_AUTOHSCROLL, control.width,
                     control.height);
      break;
    case ControlKind::kListBox:
      created = make(WS_EX_CLIENTEDGE, "LISTBOX", WS_TABSTOP | EboxList::kStyle, control.width,
                     control.height);
      break;
    case ControlKind::kButton:
      created = make(0, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON, control.width, control.height);
      break;
    case ControlKind::kCheckBox:
      // A group mark keeps a check box out of the radio buttons' group.
      created = make(0, "BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
                     FittedBoxWidth(font_.get(), control), control.height);
      if (created) SendMessageA(created, BM_SETCHECK, control.initial ? BST_CHECKED : 0, 0);
      break;
    case ControlKind::kRadioButton:
      created = make(0, "BUTTON",
                     BS_AUTORADIOBUTTON | (control.id == kRadioButton1 ? WS_GROUP | WS_TABSTOP : 0),
                     FittedBoxWidth(font_.get(), control), control.height);
      if (created) SendMessageA(created, BM_SETCHECK, control.initial ? BST_CHECKED : 0, 0);
      break;
    case ControlKind::kTrackBar:
      created = make(0, TRACKBAR_CLASSA, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, control.width,
                     control.height);
      if (created) {
        // The range goes in before the position because a track bar holds its position to the
        // current range. With the default 0 to 100, an initial 150 on a bar meant to reach 200
        // would be cut to 100.
        SendMessageA(created, TBM_SETRANGEMIN, FALSE, control.range_min);
        SendMessageA(created, TBM_SETRANGEMAX, FALSE, control.range_max);
        SendMessageA(created, TBM_SETPAGESIZE, 0, control.page_step);
        SendMessageA(created, TBM_SETPOS, TRUE, control.initial);
        // Remembering the starting position keeps OnHScroll from taking a first message that
        // reports the same value for a change.
        track_positions_[static_cast<std::size_t>(control.id == kTrackBar1   ? 0
                                                  : control.id == kTrackBar2 ? 1
                                                                             : 2)] =
            control.initial;
      }
      break;
    case ControlKind::kUpDown: {
      // Bound to the edit created just before it; no alignment flag, so the edit keeps its size.
      created = make(0, UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                     control.width, control.height);
      if (created) {
        // The edit is found as id - 1, so the layout must number each edit directly before its
        // up-down and list it first.
        SendMessageA(created, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(control.id - 1)), 0);
        SendMessageA(created, UDM_SETRANGE32, static_cast<WPARAM>(control.range_min),
                     static_cast<LPARAM>(control.range_max));
        // Comes last because it uses both settings above: the value is held to the range and then
        // written into the edit as text.
        SendMessageA(created, UDM_SETPOS32, 0, control.initial);
        // Edit and up-down ids alternate, so up-down ids are 2 apart: kUpDown1 + 6 gives slot 3.
        // The value is stored in 16 bits, which the layout's initial value has to fit.
        limit_positions_[static_cast<std::size_t>((control.id - kUpDown1) / 2)] =
            static_cast<std::int16_t>(control.initial);
      }
      break;
    }
    case ControlKind::kColorButton: {
      // An id that is none of the nine gives nullptr here, which leaves `created` null and makes
      // the whole creation fail.
      TColorBtn* button = ColorButton(control.id);
      if (button != nullptr && button->Create(parent, control.id, control.x, control.y,
                                              control.width, control.height, "")) {
        button->SetColor(static_cast<COLORREF>(control.initial));
        // The button's Create takes no visibility argument, so a hidden one is hidden afterwards.
        if (!control.visible) ShowWindow(button->hwnd(), SW_HIDE);
        created = button->hwnd();
      }
      break;
    }
  }
  if (created == nullptr) return false;
  // From here on later entries can find this window as their parent or, for an up-down, as its
  // edit.
  controls_[static_cast<std::size_t>(control.id - kImage4)] = created;
  SendMessageA(created, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // A later control lies above an earlier one.
  SetWindowPos(created, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

// Needs CreateControls to have run, since that fills indicator_images_. The zero sizes load each
// bitmap at its own size.
void TForm1::LoadIndicatorPictures() {
  const int ids[] = {IDB_INDICATOR_REC, IDB_INDICATOR_PAUSE, IDB_INDICATOR_CARS};
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    IndicatorPicture& picture = indicators_[i];
    picture.bitmap.reset(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ids[i]),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    picture.dc.reset(CreateCompatibleDC(nullptr));
    // Skipping leaves `original` null, which the destructor relies on to know that nothing was
    // selected.
    if (!picture.bitmap || !picture.dc) continue;
    // The object that was selected before is kept so that the destructor can put it back.
    picture.original = SelectObject(picture.dc.get(), picture.bitmap.get());
    if (indicator_images_[i] != nullptr) indicator_images_[i]->SetPicture(picture.dc.get());
  }
}

// Reads the styles the window has now, so the result also holds if they changed since creation.
// With a border of 3 and a caption of 19, a client area of 850 by 645 gives a frame from (-3, -22)
// to (853, 648), so the outer size is 856 by 670.
void TForm1::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd(), GWL_EXSTYLE)));
  SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm1::Checked(int id) const {
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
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
      // A fixed-height list box asks this while it is being created, before its handle is stored,
      // so it is recognised by the control id in wparam.
      if (wparam == kEbox) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = EboxList::kItemHeight;
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnCtlColor(reinterpret_cast<HDC>(wparam));
    case WM_TIMER:
      if (wparam == kTimer1 && events_enabled_) Timer1Timer();
      return 0;
    case WM_CLOSE:
      // Returning without the default handling leaves the decision to OnClose; the default would
      // destroy the window at once.
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      break;
  }
  return WindowBase::HandleMessage(message, wparam, lparam);
}

void TForm1::OnCommand(WPARAM wparam, LPARAM lparam) {
  // A zero lparam means a menu or accelerator and not a control.
  if (!events_enabled_ || lparam == 0) return;
  const ControlSpec* control = FindControlSpec(LOWORD(wparam));
  if (control == nullptr) return;
  const WORD code = HIWORD(wparam);
  if (control->kind == ControlKind::kRadioButton && code == BN_CLICKED) {
    // mph and kph are one pair on their panel: the clicked one is ticked, the other cleared.
    CheckRadioButton(GetParent(reinterpret_cast<HWND>(lparam)), kRadioButton1, kRadioButton2,
                     control->id);
  }
  // Notification codes have a meaning only within a window class, so the kind is tested along with
  // the code. An up-down writing into its edit arrives here as EN_CHANGE too, just like typing.
  const bool raised = (control->kind == ControlKind::kEdit && code == EN_CHANGE) ||
                      (control->kind != ControlKind::kEdit && code == BN_CLICKED);
  if (raised) RunHandler(control->handler, reinterpret_cast<HWND>(lparam));
}

void TForm1::OnHScroll(LPARAM lparam) {
  HWND sender = reinterpret_cast<HWND>(lparam);
  // WM_HSCROLL carries the bar's handle but no control id, so the id is read from the window.
  const ControlSpec* control = FindControlSpec(GetDlgCtrlID(sender));
  if (!events_enabled_ || control == nullptr || control->kind != ControlKind::kTrackBar) return;
  const std::size_t slot = control->id == kTrackBar1 ? 0 : control->id == kTrackBar2 ? 1 : 2;
  // The bar is asked directly because the message includes a position only for thumb drags, and
  // then in just 16 bits.
  const int position = static_cast<int>(SendMessageA(sender, TBM_GETPOS, 0, 0));
  // Only a moved position is a change (the end of a drag repeats the last one).
  if (position == track_positions_[slot]) return;
  // Stored before the handler runs, so a repeated message for the same position that arrives
  // during it is ignored.
  track_positions_[slot] = position;
  RunHandler(control->handler, sender);
}

// Turns the layout's handler value into a member call, which lets the layout remain plain data.
// The sender goes along so that a handler shared by several controls can tell them apart.
void TForm1::RunHandler(Handler handler, HWND sender) {
  switch (handler) {
    case Handler::kNone:
      return;
    case Handler::kStartClick:
      return StartClick(sender);
    case Handler::kStopClick:
      return StopClick(sender);
    case Handler::kButton1Click:
      return Button1Click(sender);
    case Handler::kButton2Click:
      return Button2Click(sender);
    case Handler::kButton3Click:
      return Button3Click(sender);
    case Handler::kButton4Click:
      return Button4Click(sender);
    case Handler::kBitBtn2Click:
      return BitBtn2Click(sender);
    case Handler::kLabel1Click:
      return Label1Click(sender);
    case Handler::kColorBtn1Click:
      return ColorBtn1Click(sender);
  }
}

LRESULT TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_LISTBOX && item.hwndItem == ebox_.hwnd()) {
    ebox_.Draw(item);
    return TRUE;
  }
  // The lookup doubles as the test: a window that is no SpeedButton gives nullptr, and the message
  // is then reported as not handled.
  if (SpeedButton* button = SpeedButton::FromHwnd(item.hwndItem)) {
    button->Draw(item);
    return TRUE;
  }
  return FALSE;
}

LRESULT TForm1::OnCtlColor(HDC dc) {
  // Labels and boxes sit on the button face of their panel.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // This brush belongs to the system, so it can be returned for every message and must not be
  // deleted.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void TForm1::OnClose() {
  if (loop_running_) {
    // The recording goes on until it is stopped; StartClick closes the window after that.
    close_requested_ = true;
    return;
  }
  // Runs first so that it still finds the form and its controls alive.
  FormClose();
  DestroyWindow(hwnd());
}

void TForm1::OnDestroy() {
  // The form gets WM_DESTROY before its children are destroyed, so they could still send
  // notifications; turning events off first stops those from reaching a handler.
  events_enabled_ = false;
  KillTimer(hwnd(), kTimer1);
  if (!destroying_) PostQuitMessage(0);
}

}  // namespace kestrova::ui
