/*
 * Runs a live panel beside the recording: a window that opens without activation and shows the
 * loop's state, the last sample and the figures since Start. Toggle opens it through CreatePanel,
 * which picks a place, makes the controls with CreateChildren and sizes them with Layout; from
 * then on a timer drives UpdateFrame. UpdateFrame reads the store and flags through sources_ and
 * hands one LiveFrame to the view. Changes to the controls arrive in OnCommand, take effect at
 * once and are then written to the settings. The stream is set up apart from the window, so it
 * goes on while the panel is closed.
 */
#include "ui/live_panel.h"

#include <algorithm>
#include <array>

#include "text/kept_names.h"
#include "ui/live_view.h"
#include "ui/resource_ids.h"
#include "win32/system_reason.h"

namespace kestrova::ui {
namespace {

// WS_CLIPCHILDREN keeps the panel's background off its controls, which are refreshed on every
// timer tick.
constexpr DWORD kPanelStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Never activated: the recording reads the window in front. In the task bar all the same, so
// that a panel behind the game can be found.
constexpr DWORD kPanelExStyle = WS_EX_NOACTIVATE | WS_EX_APPWINDOW;
// Smallest client size, which WM_GETMINMAXINFO turns into a window size; a kept place narrower or
// lower than this is refused as well.
constexpr int kMinWidth = 380, kMinHeight = 360;
constexpr int kMargin = 6;
constexpr int kControlsHeight = 56;  // the two rows of the stream and "Always on top"
// The figures since Start are the ride report's, made again at most this often while recording
// (a pass over the whole store) and once more at every change of the count when stopped.
constexpr DWORD kFiguresEveryMs = 500;

ScreenRect FromRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The work areas serve to place a new panel; the monitors serve to judge a kept place and to find
// a full-screen game's strip.
struct Screens {
  std::vector<ScreenRect> work_areas;  // the one of `first` first
  std::vector<ScreenRect> monitors;
};

// Called once per monitor. One whose details cannot be read is left out of both lists, and TRUE
// keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM screens) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    auto* found = reinterpret_cast<Screens*>(screens);
    found->work_areas.push_back(FromRect(info.rcWork));
    found->monitors.push_back(FromRect(info.rcMonitor));
  }
  return TRUE;
}

Screens CurrentScreens(const ScreenRect& first) {
  Screens screens;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&screens));
  // The test takes the left and top edges in and leaves the right and bottom ones out, so
  // side-by-side areas never both match: with areas 0..1920 and 1920..3840, a corner at x 1920
  // belongs to the second. A corner in no work area leaves the order as enumerated.
  const auto holds_first = std::find_if(
      screens.work_areas.begin(), screens.work_areas.end(), [&first](const ScreenRect& area) {
        return first.left >= area.left && first.left < area.right && first.top >= area.top &&
               first.top < area.bottom;
      });
  if (holds_first != screens.work_areas.end()) {
    std::iter_swap(screens.work_areas.begin(), holds_first);
  }
  return screens;
}

// A check box that takes a click without taking the focus: a button that is clicked focuses
// itself, and focusing a window of an inactive panel would bring the panel to the front.
LRESULT CALLBACK NoFocusClick(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                              DWORD_PTR) {
  switch (message) {
    // The second press of two quick clicks arrives as a double click, so both messages must toggle
    // the box or every other fast click would be lost.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const bool checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
      SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
      // The button's own click handling is bypassed, so the parent is sent the same notice that
      // the button would have sent. The check is already changed by then, as the handlers read it
      // back.
      SendMessageW(GetParent(box), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(box)), BN_CLICKED),
                   reinterpret_cast<LPARAM>(box));
      return 0;
    }
    // Swallowed, because the click was finished at the press.
    case WM_LBUTTONUP:
      return 0;
    default:
      return DefSubclassProc(box, message, wparam, lparam);
  }
}

// The 10 by 10 size is a placeholder until Layout runs. Returns null when the control cannot be
// made.
HWND MakeChild(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
               HFONT font) {
  HWND child = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  if (child != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

std::wstring TextOf(HWND window) {
  // One character more than the length leaves room for the terminator, and the count returned then
  // trims it: "abc" takes a buffer of 4 and is cut back to 3.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Setting a text repaints the control, so the last text set is remembered in `shown` and an equal
// one is skipped. `shown` must be cleared whenever the control is made anew.
void SetTextIfChanged(HWND window, std::wstring& shown, const std::wstring& text) {
  if (text == shown) return;
  shown = text;
  SetWindowTextW(window, text.c_str());
}

}  // namespace

// The settings and the stream are held by reference and must outlive the panel, as must the store
// and flags that the sources point to.
LivePanel::LivePanel(Sources sources, SettingsStore& settings, LiveStream& stream)
    : sources_(std::move(sources)), settings_(settings), stream_(stream) {}

LivePanel::~LivePanel() = default;

// Touches no control, so it can run before the panel has ever been opened.
void LivePanel::RestoreStream() {
  bool on = false;
  std::string target(kDefaultStreamTarget);
  try {
    on = settings_.ReadBool(kSettingsKey, kLiveStreamValueName, false);
    target = settings_.ReadString(kSettingsKey, kLiveStreamTargetValueName, kDefaultStreamTarget);
  } catch (const RegistryError&) {
    // Unreadable settings leave the stream off; the panel shows the default target.
  }
  stream_.Configure(on, target);
}

// A minimised panel still counts as open, since Windows keeps it marked visible.
bool LivePanel::IsOpen() const {
  return hwnd() != nullptr && IsWindowVisible(hwnd());
}

void LivePanel::Toggle() {
  if (IsOpen()) {
    // Closed, it goes with its controls and opens anew where it was kept: under Wine a hidden
    // window that was never activated has been seen to stay on the screen.
    SavePlace();
    KillTimer(hwnd(), kFrameTimer);
    DestroyWindow(hwnd());
    view_.reset();
    state_line_ = on_top_box_ = stream_box_ = target_edit_ = stream_state_ = nullptr;
    // New text controls start empty. With the old texts still remembered, an unchanged state would
    // compare equal and the new lines would stay blank.
    shown_state_.clear();
    shown_stream_state_.clear();
    return;
  }
  if (hwnd() != nullptr) DestroyWindow(hwnd());  // created, never shown
  if (!CreatePanel()) return;
  // Shown before the first UpdateFrame, which does nothing for a panel that is not visible.
  ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  ApplyOnTop();
  UpdateFrame();
  SetTimer(hwnd(), kFrameTimer, kFrameMs, nullptr);
}

bool LivePanel::CreatePanel() {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_KESTROVA));
  if (!RegisterClassOnce(kLivePanelClass, LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon)) {
    return false;
  }
  // The default size is that of the client area; the frame and title are added to get the window's
  // size.
  RECT frame{0, 0, kDefaultWidth, kDefaultHeight};
  AdjustWindowRectEx(&frame, kPanelStyle, FALSE, kPanelExStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const ScreenRect main_window = sources_.main_window();
  const Screens screens = CurrentScreens(main_window);
  ScreenRect place{};
  bool kept = false;
  try {
    std::array<std::int32_t, 4> values{};
    // INT32_MIN stands for a value that is not there, and one missing value rejects the whole
    // place. The four values are left, top, width and height, in the order SavePlace writes them.
    kept = true;
    for (std::size_t k = 0; k < values.size(); ++k) {
      values[k] = settings_.ReadInteger(kSettingsKey, kLivePanelPlaceValueNames[k], INT32_MIN);
      kept = kept && values[k] != INT32_MIN;
    }
    place = {values[0], values[1], values[0] + values[2], values[1] + values[3]};
    kept = kept && values[2] >= kMinWidth && values[3] >= kMinHeight &&
           PlaceOnScreens(place, screens.monitors);
  } catch (const RegistryError&) {
    kept = false;
  }
  if (!kept) {
    // The strip of the game in front, and where a full-screen game's strip lies.
    ScreenRect game = screens.monitors.empty() ? ScreenRect{} : screens.monitors.front();
    RECT front{};
    if (GetForegroundWindow() != nullptr && GetWindowRect(GetForegroundWindow(), &front) &&
        FromRect(front) != main_window) {
      game = FromRect(front);
    }
    // Three areas a new panel should leave free: the strip of the game in front, the strip of the
    // first monitor and the main window's buttons.
    const std::array<ScreenRect, 3> keep_clear = {
        StripOf(game), StripOf(screens.monitors.empty() ? ScreenRect{} : screens.monitors.front()),
        sources_.buttons()};
    place = FirstPanelPlace(screens.work_areas, main_window, keep_clear, width, height);
  }
  if (!CreateWindowFor(kPanelExStyle, kLivePanelClass, kLivePanelTitle, kPanelStyle, place.left,
                       place.top, place.Width(), place.Height(), nullptr, nullptr)) {
    return false;
  }
  CreateChildren();
  // The controls did not exist while the window was being created, so they get their sizes here.
  RECT client{};
  GetClientRect(hwnd(), &client);
  Layout(client.right, client.bottom);
  return true;
}

void LivePanel::CreateChildren() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // Replacing the font deletes the previous one; the controls that used it went with the old
  // window.
  text_font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
  HFONT font = text_font_.get();
  state_line_ = MakeChild(hwnd(), L"STATIC", L"", SS_LEFTNOWORDWRAP, kStateLine, font);
  view_ = std::make_unique<LiveView>();
  view_->Create(hwnd(), kView, 0, 0, 10, 10);
  on_top_box_ = MakeChild(hwnd(), L"BUTTON", L"Always on top", BS_AUTOCHECKBOX, kOnTopBox, font);
  stream_box_ = MakeChild(hwnd(), L"BUTTON", L"Stream to", BS_AUTOCHECKBOX, kStreamBox, font);
  target_edit_ =
      MakeChild(hwnd(), L"EDIT", L"", WS_BORDER | ES_AUTOHSCROLL, kStreamTargetEdit, font);
  stream_state_ = MakeChild(hwnd(), L"STATIC", L"", SS_LEFTNOWORDWRAP, kStreamStateLine, font);
  for (HWND box : {on_top_box_, stream_box_}) SetWindowSubclass(box, &NoFocusClick, 0, 0);

  // Filling the target edit sends EN_CHANGE just as typing does. Without this guard OnCommand
  // would configure the stream and write the settings back while they are only being shown.
  restoring_ = true;
  bool on_top = false, streaming = false;
  std::string target(kDefaultStreamTarget);
  try {
    on_top = settings_.ReadBool(kSettingsKey, kLivePanelOnTopValueName, false);
    streaming = settings_.ReadBool(kSettingsKey, kLiveStreamValueName, false);
    target = settings_.ReadString(kSettingsKey, kLiveStreamTargetValueName, kDefaultStreamTarget);
  } catch (const RegistryError&) {
  }
  SendMessageW(on_top_box_, BM_SETCHECK, on_top ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageW(stream_box_, BM_SETCHECK, streaming ? BST_CHECKED : BST_UNCHECKED, 0);
  SetWindowTextW(target_edit_, win32::WideFromUtf8(target).c_str());
  restoring_ = false;
}

// Takes the client size. At a height of 360 the view is 360 - 26 - 56 = 278 high and ends at 304,
// the row of controls starts at 308 and the stream's state line at 334.
void LivePanel::Layout(int width, int height) {
  const int inner = std::max(0, width - 2 * kMargin);
  const int view_height = std::max(10, height - 26 - kControlsHeight);
  MoveWindow(state_line_, kMargin, 5, inner, 18, TRUE);
  if (view_) {
    MoveWindow(view_->hwnd(), kMargin, 26, inner, view_height, FALSE);
    view_->Resize(inner, view_height);
  }
  const int row = height - kControlsHeight + 4;
  MoveWindow(on_top_box_, kMargin, row, 120, 22, TRUE);
  MoveWindow(stream_box_, kMargin + 130, row, 86, 22, TRUE);
  // Between 60 and 200 wide: a client width of 380 gives an inner width of 368 and an edit of 150,
  // which ends at the right margin.
  MoveWindow(target_edit_, kMargin + 218, row, std::min(200, std::max(60, inner - 218)), 22, TRUE);
  MoveWindow(stream_state_, kMargin, row + 26, inner, 20, TRUE);
  UpdateFrame();
}

void LivePanel::OnCommand(int id, int code) {
  if (restoring_) return;
  if (id == kOnTopBox && code == BN_CLICKED) {
    ApplyOnTop();
    try {
      settings_.WriteBool(kSettingsKey, kLivePanelOnTopValueName,
                          SendMessageW(on_top_box_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } catch (const RegistryError&) {
      // Kept next time it can be; no box may open while a ride may be recorded.
    }
  } else if ((id == kStreamBox && code == BN_CLICKED) ||
             (id == kStreamTargetEdit && code == EN_CHANGE)) {
    ApplyStream();
  }
}

// Runs at every keystroke in the target as well as at a click. The stream is configured before the
// settings are written, so a failed write does not hold it back.
void LivePanel::ApplyStream() {
  const bool on = SendMessageW(stream_box_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const std::string target = win32::Utf8FromWide(TextOf(target_edit_));
  stream_.Configure(on, target);
  try {
    settings_.WriteBool(kSettingsKey, kLiveStreamValueName, on);
    settings_.WriteString(kSettingsKey, kLiveStreamTargetValueName, target);
  } catch (const RegistryError&) {
  }
  UpdateFrame();
}

void LivePanel::ApplyOnTop() {
  const bool on_top = SendMessageW(on_top_box_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Only the stacking order changes; SWP_NOACTIVATE keeps the window in front where it is.
  SetWindowPos(hwnd(), on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void LivePanel::SavePlace() {
  // A minimised window reports a position off the screen, so the place saved earlier is left
  // standing.
  if (hwnd() == nullptr || IsIconic(hwnd())) return;
  const ScreenRect place = WindowRect();
  const std::array<std::int32_t, 4> values = {place.left, place.top, place.Width(), place.Height()};
  try {
    for (std::size_t k = 0; k < values.size(); ++k) {
      settings_.WriteInteger(kSettingsKey, kLivePanelPlaceValueNames[k], values[k]);
    }
  } catch (const RegistryError&) {
  }
}

ScreenRect LivePanel::WindowRect() const {
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  return FromRect(rect);
}

std::string LivePanel::StateText() const {
  const LiveLoopState state = ReadLoopState(*sources_.flags);
  std::string text(LoopStateText(state));
  // The strip that is read: the window in front's, or where a full-screen game would put it
  // while Kestrova itself is in front.
  ScreenRect strip = StripOf({0, 0, 640, 10});
  // The panel itself and the main window do not count as a game, so with either in front the
  // default strip above stays.
  HWND front = GetForegroundWindow();
  RECT front_rect{};
  if (front != nullptr && front != hwnd() && GetWindowRect(front, &front_rect) &&
      FromRect(front_rect) != sources_.main_window()) {
    strip = StripOf(FromRect(front_rect));
  }
  if (WindowRect().Overlaps(strip)) text += "   - over the simulator's strip: move it away";
  return text;
}

// Runs on each timer tick and after changes of size or stream, so the costly report is held back
// here while the rest is refreshed every time.
void LivePanel::UpdateFrame() {
  if (!IsOpen() || !view_) return;
  const SampleStore& store = *sources_.store;
  LiveFrame frame;
  frame.inputs = sources_.graph_inputs();
  frame.mph = sources_.mph();
  frame.count = store.CountInStore();
  frame.has_sample = frame.count > 0;
  // With an empty store there is no last slot to read; `last` keeps its initial value and no
  // channel is marked beyond its limit.
  if (frame.has_sample) frame.last = store.slots[frame.count - 1];
  for (Channel c : kAllChannels) {
    frame.beyond[c] =
        frame.has_sample && BeyondLimit(c, ChannelValue(frame.last, c), frame.inputs.limits);
  }
  const bool recording = sources_.flags->recording_active;
  const DWORD now = GetTickCount();
  if (figures_text_.empty() || frame.count != figures_count_ || recording != figures_recording_ ||
      frame.mph != figures_mph_) {
    // A change that comes too early while recording leaves the remembered values alone, so the
    // next tick tries again. The unsigned difference survives the tick counter's wrap: from
    // 4294967196 to 200 is 300 ms, still under 500.
    if (!recording || now - figures_tick_ >= kFiguresEveryMs || figures_text_.empty()) {
      figures_text_ = SinceStartText(LiveRideReport(store, frame.inputs.limits), frame.mph);
      figures_count_ = frame.count;
      figures_recording_ = recording;
      figures_mph_ = frame.mph;
      figures_tick_ = now;
    }
  }
  frame.figures = figures_text_;
  view_->Show(frame, store);
  SetTextIfChanged(state_line_, shown_state_, win32::WideFromUtf8(StateText()));
  SetTextIfChanged(stream_state_, shown_stream_state_, win32::WideFromUtf8(stream_.StateText()));
  // The target is typed in the panel, which only then comes to the front: never while recording.
  if ((IsWindowEnabled(target_edit_) != FALSE) == recording) EnableWindow(target_edit_, !recording);
}

LRESULT LivePanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // A click on a control reaches this too, passed up by the control's default handling.
    // MA_NOACTIVATE still delivers the click, so the check boxes work without the panel coming to
    // the front.
    case WM_MOUSEACTIVATE: {
      // Only typing a target needs the panel in front, and only when no ride is recorded.
      POINT cursor{};
      GetCursorPos(&cursor);
      if (!sources_.flags->recording_active && WindowFromPoint(cursor) == target_edit_) {
        return MA_ACTIVATE;
      }
      return MA_NOACTIVATE;
    }
    case WM_TIMER:
      if (wparam == kFrameTimer) UpdateFrame();
      return 0;
    case WM_SIZE:
      // A minimised window has no client area to lay out, so the controls keep their sizes.
      if (wparam != SIZE_MINIMIZED) Layout(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_EXITSIZEMOVE:
      // Brings the warning about the simulator's strip up to date as soon as a move ends.
      UpdateFrame();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      RECT frame{0, 0, kMinWidth, kMinHeight};
      AdjustWindowRectEx(&frame, kPanelStyle, FALSE, kPanelExStyle);
      info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    // Asked for by the text lines, and by the target edit while it is disabled. The brush belongs
    // to the system and must not be deleted.
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      Toggle();  // it opens again where it was, and the stream goes on
      return 0;
    default:
      return win32::WindowBase::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace kestrova::ui
