#pragma once
// "Kestrova Live": the ride while it happens, in a window of its own that can stand on a second
// screen. Big numbers of the last stored sample, a rolling trace of the last 20 s, a G-G dot, the
// figures since Start and the loop's state, and the live stream's "Stream to". It reads the store
// and the loop's flags and nothing else, and paints from the message pump on a timer, so that a
// pass of the recording always comes first. It never takes the foreground: the recording reads
// the window in front, and a panel there would make every pass read the panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_render.h"
#include "live/live_stream.h"
#include "live/live_view.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "storage/settings_store.h"
#include "win32/offscreen_bitmap.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"
#include "win32/window_base.h"

namespace kestrova::ui {

class LiveView;

class LivePanel final : public win32::WindowBase {
 public:
  // The panel's child controls; scripts and tests find them by these ids.
  enum ChildId : int {
    kStateLine = 1,
    kView = 2,
    kOnTopBox = 3,
    kStreamBox = 4,
    kStreamTargetEdit = 5,
    kStreamStateLine = 6,
  };
  // What the panel reads of the main window, each time it is drawn.
  struct Sources {
    const SampleStore* store = nullptr;
    const RunFlags* flags = nullptr;
    std::function<GraphInputs()> graph_inputs;  // colours, the Show boxes, the limits
    std::function<bool()> mph;
    std::function<ScreenRect()> main_window;  // on the screen
    std::function<ScreenRect()> buttons;      // the top strip with Kestrova's buttons
  };
  static constexpr int kDefaultWidth = 560;  // client area
  static constexpr int kDefaultHeight = 470;
  // 16 frames a second: four of Windows' 15.6 ms ticks, so that a timer rounded up to them stays
  // above 15.
  static constexpr UINT kFrameMs = 62;
  static constexpr UINT_PTR kFrameTimer = 1;

  LivePanel(Sources sources, SettingsStore& settings, LiveStream& stream);
  ~LivePanel() override;

  // The stream as the settings keep it; run once at start-up, with the panel closed or open.
  void RestoreStream();
  // Opens the panel where it was (or where it covers nothing) without activating it, or hides it.
  void Toggle();
  bool IsOpen() const;
  // Keeps the place, size and "Always on top" (on hiding and when Kestrova closes).
  void SavePlace();
  // One frame: what changed since the last is drawn and shown.
  void UpdateFrame();

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool CreatePanel();
  void CreateChildren();
  void Layout(int width, int height);
  void OnCommand(int id, int code);
  void ApplyStream();
  void ApplyOnTop();
  std::string StateText() const;
  ScreenRect WindowRect() const;

  Sources sources_;
  SettingsStore& settings_;
  LiveStream& stream_;
  std::unique_ptr<LiveView> view_;
  HWND state_line_ = nullptr;
  HWND on_top_box_ = nullptr;
  HWND stream_box_ = nullptr;
  HWND target_edit_ = nullptr;
  HWND stream_state_ = nullptr;
  win32::UniqueFont text_font_;
  std::wstring shown_state_;
  std::wstring shown_stream_state_;
  // The figures since Start as last made, and what they were made from.
  std::string figures_text_;
  std::int32_t figures_count_ = -1;
  bool figures_recording_ = false;
  bool figures_mph_ = true;
  DWORD figures_tick_ = 0;
  bool restoring_ = false;  // the controls are being set, not changed by the user
};

}  // namespace kestrova::ui
