// Times the recording loop on Windows against the demo ride simulator: how many tick changes get
// a pass, what one pass costs (capture, decode, store, indicators) and what a calibrating pass
// costs when no field can be found (its progress text painted into another process's window 773
// times, 201 lines into a real Ebox). Prints figures; asserts nothing. Run under Wine on a display:
//   wine recording_timing.exe [SECONDS] [--samples FILE.csv]
// It records from the ridesim.exe that is showing, or starts the one of its build (its built-in
// ride) and closes it at the end. --samples writes the samples of the first recording, to look
// at what was read.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recording/recording_loop.h"
#include "recording/recording_platform_win32.h"
#include "text/kept_names.h"
#include "ui/control_builder.h"
#include "ui/resource_ids.h"
#include "ui/side_list.h"
#include "win32/offscreen_bitmap.h"

namespace kestrova {
namespace {

constexpr const char* kSimTitle = kDemoRideTitle;
constexpr const char* kBlankTitle = "Kestrova Timing Target";
constexpr const char* kBlankOption = "--blank-target";

double Milliseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000 / static_cast<double>(frequency.QuadPart);
}

// Forwards to the Win32 platform and times each pass, from taking the foreground window to the
// start of the wait after it (a pass that paints text is a calibrating one), and each kind of call.
class TimedPlatform final : public RecordingPlatform {
 public:
  enum Call { kPump, kWait, kTake, kCopy, kPaint, kText, kRelease, kTick, kCalls };
  static constexpr const char* kCallNames[kCalls] = {
      "pump messages",   "wait for messages", "foreground + take surface", "copy strip",
      "paint indicator", "paint text",        "release surface",           "tick count"};

  explicit TimedPlatform(RecordingPlatform& inner) : inner_(inner) {}

  void PumpMessages() override {
    Timed(kPump, [&] { inner_.PumpMessages(); });
  }
  bool WaitForMessages(std::uint32_t timeout_ms) override {
    bool message = false;
    Timed(kWait, [&] { message = inner_.WaitForMessages(timeout_ms); });
    return message;
  }
  void RaiseTimerResolution() override { inner_.RaiseTimerResolution(); }
  void RestoreTimerResolution() override { inner_.RestoreTimerResolution(); }
  WindowHandle ForegroundWindow() override {
    EndPass();
    pass_start_ = Milliseconds();
    texts_in_pass_ = 0;
    tick_reads_in_pass_ = 0;
    WindowHandle window = 0;
    Timed(kTake, [&] { window = inner_.ForegroundWindow(); });
    return window;
  }
  SurfaceTaken TakeSurface(WindowHandle window) override {
    SurfaceTaken taken = SurfaceTaken::kNone;
    Timed(kTake, [&] { taken = inner_.TakeSurface(window); });
    return taken;
  }
  void ReleaseSurface() override {
    EndPass();
    Timed(kRelease, [&] { inner_.ReleaseSurface(); });
  }
  void CopyStrip() override {
    Timed(kCopy, [&] { inner_.CopyStrip(); });
  }
  CaptureStrip Strip() override { return inner_.Strip(); }
  void PaintIndicator(Indicator which, int x, int y, int w, int h) override {
    Timed(kPaint, [&] { inner_.PaintIndicator(which, x, y, w, h); });
  }
  void PaintText(int x, int y, std::string_view text) override {
    ++texts_in_pass_;
    Timed(kText, [&] { inner_.PaintText(x, y, text); });
  }
  void SendChar(WindowHandle window, char code) override { inner_.SendChar(window, code); }
  std::uint32_t TickCount() override {
    std::uint32_t tick = 0;
    Timed(kTick, [&] { tick = inner_.TickCount(); });
    NoteTickRead();
    return tick;
  }
  void RepaintAll() override { inner_.RepaintAll(); }

  void PrintCalls() const {
    for (int i = 0; i < kCalls; ++i) {
      if (counts_[i] == 0) continue;
      std::printf("  %-26s %8ld calls, %.4f ms a call\n", kCallNames[i], counts_[i],
                  total_ms_[i] / static_cast<double>(counts_[i]));
    }
  }

  std::vector<double> plain_ms;        // passes without calibration
  std::vector<double> calibrating_ms;  // passes that calibrated
  int texts = 0;                       // most progress texts drawn in one pass

 private:
  // A pass runs from taking the foreground window to the start of the wait after it.
  void EndPass() {
    if (pass_end_ > pass_start_) {
      (texts_in_pass_ > 0 ? calibrating_ms : plain_ms).push_back(pass_end_ - pass_start_);
      texts = std::max(texts, texts_in_pass_);
    }
    pass_start_ = pass_end_ = 0;
  }
  void NoteTickRead() {
    if (pass_start_ > 0 && pass_end_ == 0 && tick_reads_in_pass_++ > 0) pass_end_ = Milliseconds();
  }

  template <typename F>
  void Timed(Call call, F&& work) {
    const double start = Milliseconds();
    work();
    total_ms_[call] += Milliseconds() - start;
    ++counts_[call];
  }

  RecordingPlatform& inner_;
  double pass_start_ = 0;
  double pass_end_ = 0;
  int tick_reads_in_pass_ = 0;
  int texts_in_pass_ = 0;
  double total_ms_[kCalls] = {};
  long counts_[kCalls] = {};
};

// The main window as the loop sees it: the form's default limits, nothing ticked, the lines going
// into a real Ebox.
class TimingWindow final : public RecordingWindow {
 public:
  explicit TimingWindow(ui::SideList& side_list) : side_list_(side_list) {}
  bool OptimizeDataChecked() override { return false; }
  bool AutoBrakesChecked() override { return false; }
  bool AutoChangeCarChecked() override { return false; }
  ChannelLimits LimitsOf(Channel channel) override { return DefaultLimits()[channel]; }
  bool SpeedInMph() override { return true; }
  void AppendListLine(std::string line) override {
    const double start = Milliseconds();
    side_list_.AppendText(std::move(line));
    list_ms += Milliseconds() - start;
    ++list_lines;
  }
  void RedrawGraph() override {}

  double list_ms = 0;
  long list_lines = 0;

 private:
  ui::SideList& side_list_;
};

// What each Windows call of a pass costs on the simulator's window, one call at a time.
void TimeCalls(HWND sim, HDC strip_dc) {
  constexpr int kRuns = 2000;
  auto time = [&](const char* what, auto&& call) {
    const double start = Milliseconds();
    for (int i = 0; i < kRuns; ++i) call();
    std::printf("  %-34s %.4f ms a call\n", what, (Milliseconds() - start) / kRuns);
  };
  std::printf("Windows calls of a pass, on the simulator's window:\n");
  time("GetForegroundWindow", [&] { GetForegroundWindow(); });
  time("IsWindow", [&] { IsWindow(sim); });
  time("IsIconic", [&] { IsIconic(sim); });
  time("GetAncestor(GA_ROOTOWNER)", [&] { GetAncestor(sim, GA_ROOTOWNER); });
  RECT rect{};
  time("GetWindowRect", [&] { GetWindowRect(sim, &rect); });
  time("GetWindowDC + ReleaseDC", [&] { ReleaseDC(sim, GetWindowDC(sim)); });
  HDC dc = GetWindowDC(sim);
  time("BitBlt 640 x 10 from it + GdiFlush", [&] {
    BitBlt(strip_dc, 0, 0, kStripWidth, kStripHeight, dc, 0, 0, SRCCOPY);
    GdiFlush();
  });
  time("TextOutA into it", [&] { TextOutA(dc, 0, 20, "Shunt1 = 171    ", 16); });
  ReleaseDC(sim, dc);
  MSG msg;
  time("PeekMessageA (empty queue)", [&] { PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); });
}

struct Figures {
  double mean = 0, median = 0, p99 = 0, max = 0;
};

Figures Summarise(std::vector<double> ms) {
  Figures f;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  for (double v : ms) f.mean += v;
  f.mean /= static_cast<double>(ms.size());
  f.median = ms[ms.size() / 2];
  f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  f.max = ms.back();
  return f;
}

void PrintPasses(const char* what, const std::vector<double>& ms) {
  const Figures f = Summarise(ms);
  std::printf("  %-18s %6zu passes, ms per pass: mean %.3f, median %.3f, p99 %.3f, max %.3f\n",
              what, ms.size(), f.mean, f.median, f.p99, f.max);
}

// Between successive samples the tick count moved by at least one step; a sample for every
// change of a tick count with 1 ms steps leaves gaps of 1 ms only.
void PrintTickGaps(const SampleStore& store) {
  if (store.count < 2) return;
  const Sample* s = store.slots.get();
  long gaps[5] = {};  // 1, 2, 3, 4, more ms
  for (std::int32_t i = 1; i < store.count; ++i) {
    const std::int64_t gap = std::int64_t{s[i].time} - s[i - 1].time;
    ++gaps[std::clamp<std::int64_t>(gap, 1, 5) - 1];
  }
  const double span = static_cast<double>(std::int64_t{s[store.count - 1].time} - s[0].time);
  std::printf(
      "  %d samples over %.0f ms of tick count: one per %.3f ms (%.2f %% of the ms values)\n",
      store.count, span, span / (store.count - 1), 100.0 * (store.count - 1) / span);
  std::printf("  gaps between samples: 1 ms %ld, 2 ms %ld, 3 ms %ld, 4 ms %ld, more %ld\n", gaps[0],
              gaps[1], gaps[2], gaps[3], gaps[4]);
}

HWND g_list_parent = nullptr;
ui::SideList* g_side_list = nullptr;
RecordingLoop* g_loop = nullptr;

LRESULT CALLBACK ListParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DRAWITEM && g_side_list != nullptr) {
    g_side_list->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void CALLBACK StopRecording(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (g_loop != nullptr) g_loop->RequestStop();
}

HWND WaitForWindow(const char* title, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (HWND window = FindWindowA(nullptr, title)) return window;
    Sleep(50);
  }
  return nullptr;
}

struct Recorder {
  SampleStore store;
  FieldPositions fields;
  Readouts readouts;
  RunFlags flags;
};

// Brings `target` to the front and records from it for `seconds`.
void RecordFrom(HWND target, double seconds, const char* what, Recorder& recorder,
                RecordingPlatformWin32& win32, ui::SideList& side_list) {
  SetForegroundWindow(target);
  Sleep(200);
  TimedPlatform timed(win32);
  TimingWindow window(side_list);
  RecordingLoop loop(recorder.store, recorder.fields, recorder.readouts, recorder.flags, timed,
                     window);
  g_loop = &loop;
  SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &StopRecording);
  const double start = Milliseconds();
  loop.Record();
  const double elapsed_s = (Milliseconds() - start) / 1000;
  g_loop = nullptr;

  const std::size_t passes = timed.plain_ms.size() + timed.calibrating_ms.size();
  std::printf("%s: %.1f s, %zu passes (%.1f a second)\n", what, elapsed_s, passes,
              static_cast<double>(passes) / elapsed_s);
  PrintTickGaps(recorder.store);
  PrintPasses("plain", timed.plain_ms);
  PrintPasses("calibrating", timed.calibrating_ms);
  if (timed.texts > 0) std::printf("  progress texts in one calibrating pass: %d\n", timed.texts);
  timed.PrintCalls();
  if (window.list_lines > 0) {
    std::printf("  %-26s %8ld calls, %.4f ms a call\n", "list line into Ebox", window.list_lines,
                window.list_ms / static_cast<double>(window.list_lines));
  }
}

void WriteSamples(const char* path, const SampleStore& store) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    std::fprintf(stderr, "recording_timing: cannot write %s\n", path);
    return;
  }
  std::fprintf(file, "time_ms,vertical,lateral,acceleration,speed\n");
  for (std::int32_t i = 0; i < store.count; ++i) {
    const Sample& s = store.slots[i];
    std::fprintf(file, "%d,%g,%g,%g,%g\n", s.time, s.vertical, s.lateral, s.acceleration, s.speed);
  }
  std::fclose(file);
}

// Another program of this build, started with `arguments`, whose window has `title`. Closed by the
// destructor.
class Helper {
 public:
  Helper(const std::string& exe, const std::string& arguments, const char* title) {
    std::string command = "\"" + exe + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      std::fprintf(stderr, "recording_timing: cannot start %s\n", exe.c_str());
      return;
    }
    window = WaitForWindow(title, 60);
  }
  ~Helper() {
    if (process_.hProcess == nullptr) return;
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  HWND window = nullptr;

 private:
  PROCESS_INFORMATION process_{};
};

std::string OwnPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// ridesim.exe of the same build: tools\ridesim beside the tests folder of this program.
std::string RidesimPath() {
  std::string path = OwnPath();
  path.resize(path.find_last_of('\\') + 1);
  return path + "..\\tools\\ridesim\\ridesim.exe";
}

// A named CALLBACK function: a lambda has the default calling convention, which on i686 is not
// the stdcall a window procedure needs.
LRESULT CALLBACK BlankTargetProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The other process: a black 640 x 480 window at 0,0 with no fields on it, until it is closed.
int RunBlankTarget() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = BlankTargetProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "KestrovaTimingTarget";
  RegisterClassA(&wc);
  CreateWindowExA(0, wc.lpszClassName, kBlankTitle, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                  nullptr, wc.hInstance, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

int Run(int argc, char** argv) {
  double seconds = 10;
  const char* samples_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kBlankOption) == 0) return RunBlankTarget();
    if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc) {
      samples_path = argv[++i];
    } else {
      seconds = std::max(1.0, std::atof(argv[i]));
    }
  }
  std::unique_ptr<Helper> own_sim;
  HWND sim = FindWindowA(nullptr, kSimTitle);
  if (sim == nullptr) {
    own_sim = std::make_unique<Helper>(RidesimPath(), "--start-moving", kSimTitle);
    sim = own_sim->window;
  }
  if (sim == nullptr) {
    std::fprintf(stderr, "recording_timing: no ridesim.exe window\n");
    return 1;
  }

  // The list box of a visible window beside the simulator, as Kestrova's Ebox is: left of it
  // where the screen has room, else right of it, never over its strip.
  constexpr int kListWidth = 200;
  constexpr int kListGap = 20;
  RECT sim_rect{};
  GetWindowRect(sim, &sim_rect);
  const int list_x = sim_rect.left >= kListWidth + kListGap ? sim_rect.left - kListWidth - kListGap
                                                            : sim_rect.right + kListGap;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ListParentProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestrovaTimingList";
  RegisterClassA(&wc);
  g_list_parent =
      CreateWindowExA(0, wc.lpszClassName, "Kestrova timing list", WS_POPUP | WS_VISIBLE, list_x, 0,
                      kListWidth, 400, nullptr, nullptr, wc.hInstance, nullptr);
  // Made by the window's control builder, as the window's own list box is.
  ui::ControlRow list_row;
  list_row.id = ui::kSideList;
  list_row.kind = ui::ControlKind::kListBox;
  list_row.place = {0, 0, kListWidth, 400};
  ui::ControlBuilder builder;
  builder.Build(g_list_parent, std::span<const ui::ControlRow>(&list_row, 1),
                [](const ui::ControlRow&, HWND) -> HWND { return nullptr; });
  ui::SideList side_list;
  side_list.Attach(builder.Typed<win32::CountedListBox>(ui::kSideList), ui::UserNumberStyle());
  g_side_list = &side_list;

  // The capture strip and the indicator pictures, as the window makes them.
  win32::OffscreenBitmap strip(kStripWidth, kStripHeight);
  RecordingPlatformWin32::Surfaces surfaces;
  surfaces.strip_dc = strip.dc();
  surfaces.strip = strip.TopDownView();
  surfaces.own_window = g_list_parent;
  const int ids[] = {IDB_INDICATOR_REC, IDB_INDICATOR_PAUSE, IDB_INDICATOR_CARS};
  win32::UniqueBitmap pictures[3];
  win32::UniqueMemoryDc picture_dcs[3];
  for (std::size_t i = 0; i < 3; ++i) {
    pictures[i].reset(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ids[i]),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    picture_dcs[i].reset(CreateCompatibleDC(nullptr));
    SelectObject(picture_dcs[i].get(), pictures[i].get());
    surfaces.indicator_dcs[i] = picture_dcs[i].get();
  }
  auto recorder = std::make_unique<Recorder>();
  RecordingPlatformWin32 win32(surfaces, recorder->flags);

  SetForegroundWindow(sim);
  TimeCalls(sim, strip.dc());
  RecordFrom(sim, seconds, "recording the demo ride", *recorder, win32, side_list);
  if (samples_path != nullptr) WriteSamples(samples_path, recorder->store);

  // No field anywhere: every pass calibrates, into a window of another process.
  {
    Helper blank(OwnPath(), kBlankOption, kBlankTitle);
    if (blank.window != nullptr) {
      RecordFrom(blank.window, seconds / 2, "recording a window without fields", *recorder, win32,
                 side_list);
    }
  }
  SetForegroundWindow(sim);
  DestroyWindow(g_list_parent);
  return 0;
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  const int status = kestrova::Run(argc, argv);
  std::fflush(stdout);
  return status;
}
