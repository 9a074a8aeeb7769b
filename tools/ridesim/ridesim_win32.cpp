// ridesim.exe: the demo ride simulator. A frameless 640 x 480 window, like a coaster simulator
// running full screen, that plays a ride and shows its statistics strip in the top rows. It opens
// in the screen's top row, beside Kestrova's window where the screen is wide enough
// (window_place.h). It waits in the station until it is clicked, and again after each car's ride
// (unless told to start moving or standing). "P" toggles the pause, "C" moves to the next car. A
// frame comes with every tick of a 16 ms window timer, or with --fps at a rate of its own, timed
// on the performance counter.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hud_strip.h"
#include "pixels/capture_strip.h"
#include "ride_args.h"
#include "ride_frames.h"
#include "ride_player.h"
#include "text/format.h"
#include "text/kept_names.h"
#include "win32/counter_clock.h"
#include "win32/notice.h"
#include "win32/offscreen_bitmap.h"
#include "win32/program_arguments.h"
#include "win32/wide_text.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"
#include "win32/window_base.h"
#include "window_place.h"

namespace kestrova::ridesim {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kViewTop = 100;  // the ride view; above it Kestrova paints indicators and text
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 16;
constexpr std::uintmax_t kMaxProfileBytes = 64u << 20;

constexpr int kExitUsage = 1;
constexpr int kExitBadProfile = 2;
constexpr int kExitBadLog = 3;
constexpr int kExitWindow = 4;

// Errors go to stderr when there is one (started from a shell), otherwise to a message box.
void ReportError(const std::string& message) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN) {
    std::fprintf(stderr, "ridesim: %s\n", message.c_str());
    std::fflush(stderr);
  } else {
    win32::Notice(nullptr, message, win32::NoticeKind::kError, kDemoRideTitle);
  }
}

std::optional<RideProfile> LoadProfile(const std::string& path, std::string& error) {
  std::ifstream file(std::filesystem::path(win32::WideFromUtf8(path)), std::ios::binary);
  if (!file) {
    error = FormatText("cannot open the ride profile \"%s\"", {path});
    return std::nullopt;
  }
  std::string text;
  text.reserve(4096);
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxProfileBytes) {
      error = FormatText("the ride profile \"%s\" is larger than 64 MB", {path});
      return std::nullopt;
    }
  }
  RideCsvResult parsed = ParseRideCsv(text);
  if (!parsed.ok()) {
    error = FormatText("the ride profile \"%s\" cannot be played: %s", {path, parsed.error});
    return std::nullopt;
  }
  return RideProfile(std::move(parsed.points));
}

class RideWindow final : public win32::WindowBase, private FrameOutput {
 public:
  RideWindow(RidePlayer player, const RideArgs& args, std::FILE* log, std::FILE* frame_log)
      : player_(std::move(player)),
        layout_(ShiftedLayout(args.shift_x)),
        log_(log),
        frame_log_(frame_log),
        fps_(args.fps),
        frames_(player_, layout_, Strip()) {}

  bool Create();
  // Plays frames at the rate --fps asked for, handling messages in between, until WM_QUIT;
  // returns its exit code.
  int PlayPaced();

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

  // Where the frames go.
  double NowMs() override { return clock_.Milliseconds(); }
  void Show(const PixelRect& r) override {
    ShowRect(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
  }
  void Present() override;
  void LogFrame(std::string_view line) override;

  bool CreateBackBuffer();
  void PaintStripBase();
  void PaintView();
  void OnFrame();
  void OnChar(WPARAM code);
  void OnClick();
  void RepaintView();
  void ShowRect(const RECT& rect);

  PixelSurface Strip() const { return {back_.TopRow(), back_.Stride(), kStripWidth, kStripHeight}; }

  RidePlayer player_;
  HudLayout layout_;
  std::FILE* log_;
  std::FILE* frame_log_;
  double fps_;  // 0: a frame per tick of the window timer
  win32::OffscreenBitmap back_{kWidth, kHeight};
  RideFrames frames_;
  win32::CounterClock clock_;
  win32::UniqueFont label_font_;
  win32::UniqueFont view_font_;
  double start_ms_ = 0;  // when the ride started: the logs' times count from here
  std::int64_t shown_ride_ms_ = -1;
};

bool RideWindow::Create() {
  constexpr const char* kClassName = kDemoRideClass;
  if (!RegisterClassOnce(kClassName, LoadCursorW(nullptr, IDC_ARROW), nullptr)) return false;
  if (!CreateBackBuffer()) return false;
  const WindowOrigin origin = DemoWindowOrigin(GetSystemMetrics(SM_CXSCREEN));
  if (!CreateWindowFor(0, kClassName, kDemoRideTitle, WS_POPUP | WS_VISIBLE, origin.x, origin.y,
                       kWidth, kHeight, nullptr, nullptr)) {
    return false;
  }
  // The ride starts when the window is there, however long the start-up took (the first start in
  // a new Wine prefix spends seconds building its font cache), and the logs' times with it, so
  // that they are ride times.
  start_ms_ = clock_.Milliseconds();
  frames_.StartClock(start_ms_);
  if (fps_ == 0) SetTimer(hwnd(), kTickTimer, kTickMs, nullptr);
  return true;
}

bool RideWindow::CreateBackBuffer() {
  if (!back_.ok()) return false;
  label_font_.reset(CreateFontW(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                                L"Tahoma"));
  view_font_.reset(CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                               L"Tahoma"));
  RECT all{0, 0, kWidth, kHeight};
  FillRect(back_.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  PaintStripBase();
  PaintView();
  return true;
}

// The strip's fixed words, then every field. The words use colours that the decoder never sees
// as lit, and lie beside the fields, never on them.
void RideWindow::PaintStripBase() {
  HDC dc = back_.dc();
  RECT strip{0, 0, kStripWidth, kStripHeight};
  FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  win32::SelectedObject font(dc, label_font_.get());
  SetBkMode(dc, TRANSPARENT);
  struct Label {
    int x;
    const char* text;
    COLORREF colour;
  };
  const Label labels[] = {
      {layout_[kSpeed] - 26, "SPD", kLabelBlue},
      {layout_[kSpeed] + 34, "mph", kLabelViolet},
      {layout_[kVertical] - 30, "VERT", kLabelBlue},
      {layout_[kLateral] - 24, "LAT", kLabelBlue},
      {layout_[kAcceleration] - 26, "ACC", kLabelBlue},
      {layout_[kAcceleration] + 44, "G", kLabelViolet},
  };
  for (const Label& label : labels) {
    SetTextColor(dc, label.colour);
    win32::TextOutUtf8(dc, label.x, 0, label.text);
  }
  GdiFlush();  // GDI has finished with the bits before the painter writes them
  frames_.PaintAll();
}

// The ride seen from the side: the track's height (from the energy the speed leaves), the car on
// it, the car number and the pause.
void RideWindow::PaintView() {
  HDC dc = back_.dc();
  RECT view{0, kViewTop, kWidth, kHeight};
  win32::UniqueBrush sky(CreateSolidBrush(RGB(12, 18, 40)));
  FillRect(dc, &view, sky.get());

  const RideProfile& profile = player_.Profile();
  double top_speed = 1;
  for (const RidePoint& p : profile.Points()) top_speed = std::max(top_speed, p.reading.speed);
  const double duration = static_cast<double>(std::max<std::int64_t>(profile.DurationMs(), 1));
  const int left = 20, right = kWidth - 20, ground = kHeight - 40, peak = kViewTop + 60;
  auto point_at = [&](std::int64_t ms) {
    const double speed = profile.At(ms).speed;
    const double height = 1.0 - (speed * speed) / (top_speed * top_speed);
    return POINT{left + static_cast<int>((right - left) * (static_cast<double>(ms) / duration)),
                 ground - static_cast<int>((ground - peak) * height)};
  };
  win32::UniquePen rail(CreatePen(PS_SOLID, 2, RGB(200, 200, 210)));
  {
    win32::SelectedObject pen(dc, rail.get());
    const int steps = right - left;
    for (int i = 0; i <= steps; ++i) {
      const POINT p = point_at(static_cast<std::int64_t>(duration * i / steps));
      if (i == 0) {
        MoveToEx(dc, p.x, p.y, nullptr);
      } else {
        LineTo(dc, p.x, p.y);
      }
    }
  }
  const POINT car = point_at(player_.RideTimeMs());
  win32::UniqueBrush car_brush(
      CreateSolidBrush(player_.Paused() ? RGB(240, 160, 0) : RGB(230, 40, 40)));
  {
    win32::SelectedObject brush(dc, car_brush.get());
    win32::SelectedObject pen(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, car.x - 7, car.y - 14, car.x + 8, car.y + 1);
  }

  win32::SelectedObject font(dc, view_font_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(220, 220, 230));
  const std::string caption =
      FormatText("Car %d of %d   %d.%d s",
                 {player_.Car(), kCarsPerTrain, static_cast<int>(player_.RideTimeMs() / 1000),
                  static_cast<int>(player_.RideTimeMs() / 100 % 10)});
  win32::TextOutUtf8(dc, 20, kViewTop + 12, caption);
  if (player_.Paused()) {
    SetTextColor(dc, RGB(255, 200, 0));
    win32::TextOutUtf8(dc, 280, kViewTop + 12, "PAUSED");
  } else if (player_.WaitingForClick()) {
    SetTextColor(dc, RGB(120, 200, 120));
    const std::string waiting = FormatText("WAITING - CLICK TO START CAR %d", {player_.NextCar()});
    win32::TextOutUtf8(dc, 280, kViewTop + 12, waiting);
  } else if (player_.Finished()) {
    SetTextColor(dc, RGB(120, 200, 120));
    win32::TextOutUtf8(dc, 280, kViewTop + 12, "IN THE STATION");
  }
  GdiFlush();
  shown_ride_ms_ = player_.RideTimeMs();
}

void RideWindow::ShowRect(const RECT& rect) {
  win32::WindowDc screen = win32::WindowDc::Client(hwnd());
  if (!screen) return;
  BitBlt(screen.get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
         back_.dc(), rect.left, rect.top, SRCCOPY);
}

// Under Wine a window's new pixels go to the X server when its program next waits for something
// (a message, a handle): a wait of no time sends them now. On Windows it returns at once.
void RideWindow::Present() {
  GdiFlush();
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0);
}

void RideWindow::LogFrame(std::string_view line) {
  if (frame_log_ == nullptr) return;
  // Flushed frame by frame: the log must hold every frame shown even if the program is killed.
  std::fwrite(line.data(), 1, line.size(), frame_log_);
  std::fflush(frame_log_);
}

// Only what changed reaches the screen: the fields whose values changed and the ride view, never
// the rest of the strip, where Kestrova's indicators are. The strip goes first, the view after.
void RideWindow::OnFrame() {
  frames_.ShowFrame(*this);
  if (player_.RideTimeMs() != shown_ride_ms_) RepaintView();
}

int RideWindow::PlayPaced() {
  const double period_ms = 1000 / fps_;
  double due_ms = start_ms_ + period_ms;
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const double now_ms = clock_.Milliseconds();
    if (now_ms >= due_ms) {
      OnFrame();
      due_ms = NextFrameDue(start_ms_, period_ms, now_ms);
    } else if (clock_.ok()) {
      clock_.WaitForMessagesUntil(clock_.CountsAt(due_ms));
    } else {
      win32::WaitForMessage(static_cast<DWORD>(std::ceil(due_ms - now_ms)));
    }
  }
}

void RideWindow::OnChar(WPARAM code) {
  const auto ch = static_cast<unsigned char>(code & 0xFF);
  if (log_ != nullptr) {
    const std::string shown = (ch > 32 && ch < 127) ? std::string(1, static_cast<char>(ch))
                                                    : FormatText("#%d", {static_cast<int>(ch)});
    const auto ride_ms = static_cast<long long>(clock_.Milliseconds() - start_ms_);
    const std::string line = FormatText("%d %s\n", {ride_ms, shown});
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
  }
  if (ch == 27) {
    DestroyWindow(hwnd());
    return;
  }
  if (player_.HandleKey(static_cast<char>(ch))) RepaintView();
}

// A click brings the window to the front (Windows does that) and, while the ride waits, sends
// the next car off.
void RideWindow::OnClick() {
  if (player_.HandleClick()) RepaintView();
}

void RideWindow::RepaintView() {
  PaintView();
  ShowRect(RECT{0, kViewTop, kWidth, kHeight});
}

LRESULT RideWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kTickTimer) OnFrame();
      return 0;
    case WM_CHAR:
      OnChar(wparam);
      return 0;
    case WM_LBUTTONDOWN:
      OnClick();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // A full repaint shows the strip as the simulator has it, without anyone's indicators.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      BitBlt(dc, 0, 0, kWidth, kHeight, back_.dc(), 0, 0, SRCCOPY);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(hwnd(), kTickTimer);
      PostQuitMessage(0);
      return 0;
    default:
      return WindowBase::HandleMessage(message, wparam, lparam);
  }
}

int Run() {
  const RideArgsResult parsed = ParseRideArgs(win32::ProgramArguments());
  if (!parsed.ok()) {
    ReportError(FormatText("%s\n%s", {parsed.error, kRideUsage}));
    return kExitUsage;
  }
  const RideArgs& args = parsed.args;
  std::optional<RideProfile> profile;
  if (args.profile_path.empty()) {
    profile = BuiltInRide();
  } else {
    std::string error;
    profile = LoadProfile(args.profile_path, error);
    if (!profile) {
      ReportError(error);
      return kExitBadProfile;
    }
  }
  // The logs are appended to; a log that cannot be opened ends the program before it shows.
  const auto open_log = [](const std::string& path, const char* what, UniqueFile& file) {
    if (path.empty()) return true;
    file.reset(_wfopen(win32::WideFromUtf8(path).c_str(), L"ab"));
    if (!file) ReportError(FormatText("cannot open the %s \"%s\"", {what, path}));
    return file != nullptr;
  };
  UniqueFile log;
  UniqueFile frames;
  if (!open_log(args.log_path, "log file", log) ||
      !open_log(args.frames_path, "frame log", frames)) {
    return kExitBadLog;
  }
  const PlayerOptions options{args.speed_scale, args.start_standing,
                              /*waits_for_click=*/!args.start_standing && !args.start_moving};
  RideWindow window(RidePlayer(std::move(*profile), options), args, log.get(), frames.get());
  int status = kExitWindow;
  if (window.Create()) {
    if (args.fps > 0) {
      window.PlayPaced();
    } else {
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    status = 0;
  } else {
    ReportError("cannot create the window");
  }
  return status;
}

}  // namespace
}  // namespace kestrova::ridesim

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return kestrova::ridesim::Run();
}
