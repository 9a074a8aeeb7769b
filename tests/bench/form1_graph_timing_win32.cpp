// Times the window's graph handlers on a full store (1,000,000 samples): "Show" (ShowListing)
// with the working-set growth it costs, and the graph redraw (RedrawGraph) at the narrowest and
// the widest time scale. Prints figures; asserts nothing. Run under Wine:
//   wine form1_graph_timing.exe
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cmath>
#include <cstdio>

#include "graph/listing.h"
#include "ui/main_window.h"

namespace {

using kestrova::Sample;
using kestrova::ui::MainWindow;

// The counter's starting point is arbitrary, so only differences between two calls mean anything.
// At 10,000,000 ticks a second, 25,000 ticks are 2.5 ms.
double Milliseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000 / static_cast<double>(frequency.QuadPart);
}

// The peak is the highest value since the process started and does not fall when memory is
// released, so growth has to be measured with the current size.
double WorkingSetMb(bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize) /
         (1024.0 * 1024.0);
}

// Returns as soon as the queue is empty instead of waiting. Windows produces WM_PAINT only when
// nothing else is queued, so this also carries out the pending painting.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A ride sampled every 16 ms, as a recording at the tick rate fills the store.
void FillStore(kestrova::SampleStore& store) {
  // The loop covers the slots by their own constant, while the count is set separately below. The
  // sine periods differ, so the curves drift against each other; speed stays between 10 and 70.
  for (std::int32_t i = 0; i < kestrova::kStoreSlots; ++i) {
    const double t = i * 16.0;
    store.slots[i] = Sample{i * 16, static_cast<float>(1 + 2 * std::sin(t / 3000)),
                            static_cast<float>(1.5 * std::sin(t / 1700)),
                            static_cast<float>(0.5 * std::cos(t / 900)),
                            static_cast<float>(40 + 30 * std::sin(t / 5000))};
    // The distance is simply the index, not integrated from the speed.
    store.distance[i] = static_cast<float>(i);
  }
  store.count = kestrova::kMaxSamples;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  MainWindow form;
  if (!form.Create()) return 1;
  ShowWindow(form.hwnd(), SW_SHOW);
  Pump();
  FillStore(form.state().store);
  form.RedrawGraph();
  Pump();

  HWND side_list = form.Control(kestrova::ui::kSideList);
  {
    const double start = Milliseconds();
    kestrova::ShowListing(form.state().store, form.side_list().lines());
    const double listing = Milliseconds() - start;
    form.side_list().Reload();
    const double reloaded = Milliseconds() - start;
    form.RedrawGraph();
    std::printf("Show's parts: listing %.1f ms, list box count %.1f ms, redraw %.1f ms\n", listing,
                reloaded - listing, Milliseconds() - start - reloaded);
    form.side_list().lines().Clear();
    form.side_list().Reload();
  }
  for (int press = 1; press <= 2; ++press) {
    const double before_mb = WorkingSetMb(false);
    const double start = Milliseconds();
    form.ShowListing();
    const double handler = Milliseconds() - start;
    UpdateWindow(side_list);
    const double list_painted = Milliseconds() - start;
    Pump();
    const double with_paint = Milliseconds() - start;
    std::printf(
        "Show #%d on %d samples: %.1f ms in the handler, %.1f ms with the list painted, %.1f ms "
        "with every window painted; list count %ld; working set %+.1f MB (now %.1f MB, peak %.1f "
        "MB)\n",
        press, form.state().store.count, handler, list_painted, with_paint,
        static_cast<long>(SendMessageA(side_list, LB_GETCOUNT, 0, 0)),
        WorkingSetMb(false) - before_mb, WorkingSetMb(false), WorkingSetMb(true));
  }

  // The time-position slider spans the whole store: its painting (ticks included).
  HWND track_bar2 = form.Control(kestrova::ui::kTimePositionBar);
  const double paint_start = Milliseconds();
  InvalidateRect(track_bar2, nullptr, TRUE);
  UpdateWindow(track_bar2);
  std::printf("TrackBar2 over %ld positions painted in %.1f ms\n",
              static_cast<long>(SendMessageA(track_bar2, TBM_GETRANGEMAX, 0, 0)),
              Milliseconds() - paint_start);

  HWND track_bar1 = form.Control(kestrova::ui::kTimeScaleBar);
  HWND check_acc = form.Control(kestrova::ui::kShowAccelerationBox);
  HWND check_spd = form.Control(kestrova::ui::kShowSpeedBox);
  for (bool all_series : {false, true}) {
    SendMessageA(check_acc, BM_SETCHECK, all_series ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(check_spd, BM_SETCHECK, all_series ? BST_CHECKED : BST_UNCHECKED, 0);
    for (int scale : {0, 150, 200}) {
      SendMessageA(track_bar1, TBM_SETPOS, TRUE, scale);
      constexpr int kRuns = 20;
      const double start = Milliseconds();
      for (int r = 0; r < kRuns; ++r) form.RedrawGraph();
      const double redraw = (Milliseconds() - start) / kRuns;
      std::printf("RedrawGraph, time scale %d, %s series: %.2f ms per redraw\n", scale,
                  all_series ? "all four" : "two", redraw);
    }
  }
  return 0;
}
