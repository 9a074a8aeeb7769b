/*
 * Builds the main window from a table of controls, routes its messages to the controls' objects
 * and the table's handlers, and takes it down again. Create makes the window, has the builder make
 * the children and connects each control's event to its row. After that, a notification passes
 * from HandleMessage to the control's object, on to RaiseEventOf and into a member function.
 * events_enabled_ gates this path: it is set at the end of Create and cleared in OnDestroy.
 * Closing runs through OnClose, which puts it off while the recording loop runs.
 */
#include "ui/main_window.h"

#include "live/live_stream.h"
#include "live/udp_sender_win32.h"
#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "storage/kept_ride_files_win32.h"
#include "ui/check_mark_glyph.h"
#include "ui/help_view.h"
#include "ui/live_panel.h"
#include "ui/resource_ids.h"
#include "ui/rider_remote.h"
#include "win32/controls.h"
#include "win32/win32_api.h"

namespace kestrova::ui {

namespace {

// Without a sizing border the user cannot change the window's size; the program does so through
// SetClientSize.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
}  // namespace

MainWindow::MainWindow() : state_(std::make_unique<RecorderState>()) {}

MainWindow::~MainWindow() {
  // Windows first, while the objects behind the controls still exist; a window destroyed by its
  // owner does not end the program.
  destroying_ = true;
  remote_.reset();      // its timers call into this window
  live_panel_.reset();  // it reads the store while its window lives
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  loop_.reset();
  platform_.reset();
}

// The order matters: window, children, handlers, OnCreated, and only then events and polling. If
// it returns false after the window exists, the destructor destroys that window.
bool MainWindow::Create() {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_KESTROVA));
  if (!RegisterClassOnce(kClassName, LoadCursorW(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon)) {
    return false;
  }
  // The rectangle goes in as the client area and comes out with the frame around it, so left and
  // top turn negative. With {-3, -22, 403, 303} the window is 406 wide and 325 high.
  RECT frame{0, 0, kClientWidth, kClientHeightAtStart};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  if (!CreateWindowFor(kWindowExStyle, kClassName, kCaption, kWindowStyle, kWindowLeft, kWindowTop,
                       frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr)) {
    return false;
  }
  CreateHelpFonts();
  builder_.SetOkGlyph(ok_glyph_.get());
  if (!builder_.Build(hwnd(), ControlTable(), [this](const ControlRow& row, HWND parent) {
        return CreateOwnControl(row, parent);
      })) {
    return false;
  }
  // The positions the up-downs start at are the last readable ones; each control's event runs
  // its row's handler.
  for (const ControlRow& row : ControlTable()) {
    if (row.kind == ControlKind::kUpDown) {
      limit_positions_[row.id] = static_cast<std::int16_t>(row.initial);
    }
    if (row.handler == nullptr) continue;
    // Keeps the id and looks the row up again when the event comes. It also holds `this`, so the
    // window object must stay where it is.
    std::function<void()> handler = [this, id = row.id] { RaiseEventOf(id); };
    if (win32::SystemControl* control = builder_.SystemControlOf(row.id)) {
      control->on_event = std::move(handler);
    } else if (ColorButtonControl* button = ColorButton(row.id)) {
      button->on_event = std::move(handler);
    } else if (row.kind == ControlKind::kDrawButton) {
      contact_button_.on_event = std::move(handler);
    }
  }
  // Runs with events still off, so notifications from controls it sets are dropped in OnCommand
  // and OnHScroll.
  OnCreated();
  events_enabled_ = true;
  DragAcceptFiles(hwnd(), TRUE);
  hot_key_watch_ = std::make_unique<HotKeyWatch>(hwnd(), kHotKeyPollMessage, kPollIntervalMs);
  // The timer stands in for the watch when that could not start; both lead to PollHotKeys.
  if (!hot_key_watch_->running()) SetTimer(hwnd(), kPollTimer, kPollIntervalMs, nullptr);
  return true;
}

HWND MainWindow::Control(int id) const {
  return builder_.Control(id);
}

// Null for an id that is no colour button, which Create uses to tell the kinds apart.
ColorButtonControl* MainWindow::ColorButton(int id) const {
  const auto it = color_buttons_.find(id);
  return it == color_buttons_.end() ? nullptr : it->second.get();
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
      // The handle is read before the object moves into own_children_, after which `panel` is
      // null.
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
      // A bare pointer for lookup by id; own_children_ owns the image and has to outlive its use.
      images_[control.id] = image.get();
      own_children_.push_back(std::move(image));
      return created;
    }
    case ControlKind::kColorButton: {
      auto button = std::make_unique<ColorButtonControl>();
      // A null handle reports the failure to the builder; this button is then not kept.
      if (!button->Create(parent, control.id, at.x, at.y, at.width, at.height, "")) return nullptr;
      button->SetColor(static_cast<COLORREF>(control.initial));
      button->SetCustomColours(custom_colours_);
      if (!control.visible) ShowWindow(button->hwnd(), SW_HIDE);
      HWND created = button->hwnd();
      color_buttons_[control.id] = std::move(button);
      return created;
    }
    case ControlKind::kDrawButton: {
      if (!contact_button_.Create(parent, control.id, at.x, at.y, at.width, at.height,
                                  control.caption)) {
        return nullptr;
      }
      win32::SetFont(contact_button_.hwnd(), contact_font_.get());
      return contact_button_.hwnd();
    }
    case ControlKind::kRichText:
      return CreateHelpView(parent, control.id, at.x, at.y, at.width, at.height);
    default:
      return nullptr;
  }
}

// Needs the controls built first: images_.at throws for a row whose image was not made. The images
// get just the bitmap's DC, while indicators_ owns the bitmap. A picture that fails to load is
// passed over.
void MainWindow::LoadIndicatorPictures() {
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    indicators_[i] = win32::OffscreenBitmap::FromResource(kIndicatorPictures[i]);
    if (!indicators_[i]->ok()) continue;
    for (const ControlRow& control : ControlTable()) {
      if (control.picture == kIndicatorPictures[i])
        images_.at(control.id)->SetPicture(indicators_[i]->dc());
    }
  }
}

// Reads the styles from the live window, so the frame is worked out for what it has now. Position,
// stacking order and activation stay as they are.
void MainWindow::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
  SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Asks the id as a check box and then as a radio button, so the caller need not know which it is.
bool MainWindow::Checked(int id) const {
  return ControlOf<win32::CheckBox>(id).Checked() || ControlOf<win32::RadioButton>(id).Checked();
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
      // An owner-drawn list asks for its row height while it is being created, before its handle
      // is known here, so it is told by its id.
      if (wparam == kSideList) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = SideList::kItemHeight;
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnCtlColor(reinterpret_cast<HDC>(wparam));
    case WM_TIMER:
      if (wparam == kPollTimer && events_enabled_) PollHotKeys();
      return 0;
    case kLeftRidesMessage:
      OfferLeftRides();
      return 0;
    case kHotKeyPollMessage:
      // A posted message can still arrive after OnDestroy has released the watch, hence the test.
      if (hot_key_watch_) hot_key_watch_->PollTaken();
      if (events_enabled_) PollHotKeys();
      return 0;
    case WM_ACTIVATE:
      // Remembers the focused child as the window goes inactive; FocusControl gives the focus back
      // on return.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd(), focus)) last_focus_ = focus;
      }
      break;  // the default focuses the window itself, which hands the focus on below
    case WM_SETFOCUS:
      FocusControl();
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CLOSE:
      // Does not reach the default handling, which would destroy the window even while a recording
      // runs.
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

// The window's notifications about a control go to the control's own object, which raises its
// event.
void MainWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  // A zero lparam means a menu or an accelerator, with no control behind it.
  if (!events_enabled_ || lparam == 0) return;
  if (auto* control = ObjectOf<win32::WindowObject>(reinterpret_cast<HWND>(lparam))) {
    control->OnNotification(WM_COMMAND, HIWORD(wparam));
  }
}

void MainWindow::OnHScroll(LPARAM lparam) {
  if (!events_enabled_ || lparam == 0) return;
  if (auto* control = ObjectOf<win32::WindowObject>(reinterpret_cast<HWND>(lparam))) {
    control->OnNotification(WM_HSCROLL, 0);
  }
}

// An id without a row, or a row without a handler, does nothing.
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
  // FALSE tells the sender that the item was not drawn here.
  return FALSE;
}

LRESULT MainWindow::OnCtlColor(HDC dc) {
  // Labels and boxes sit on the button face of their panel.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // A system brush belongs to Windows and must not be deleted.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void MainWindow::FocusControl() {
  // Back to the control that had the focus, or the first one of the keyboard's order.
  HWND target = last_focus_;
  // The remembered control may have been hidden, disabled or destroyed since; for a destroyed one
  // IsChild fails.
  if (target == nullptr || !IsChild(hwnd(), target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
  }
  if (target != nullptr) SetFocus(target);
}

// The ride is kept first, then a fault in keeping it is reported, both while the window still
// stands. DestroyWindow comes last and runs OnDestroy before it returns.
void MainWindow::OnClose() {
  if (loop_running_) {
    // The recording goes on until it is stopped; StartRecording closes the window after that.
    close_requested_ = true;
    return;
  }
  // An unsaved ride is kept, without a question.
  KeepUnsavedRide();
  ReportKeptRideFault();
  OnClosing();
  DestroyWindow(hwnd());
}

// Stops events and both sources of polling before the window is gone. KillTimer merely fails if
// the timer was not set.
void MainWindow::OnDestroy() {
  events_enabled_ = false;
  hot_key_watch_.reset();
  KillTimer(hwnd(), kPollTimer);
  // Ends the message loop when the window was closed, but not when the destructor is taking it
  // down.
  if (!destroying_) PostQuitMessage(0);
}

}  // namespace kestrova::ui
