// The main window's live panel and the live stream: the stream gets every stored sample from the
// loop whenever the settings say so, with the panel open or closed.
#include "live/live_stream.h"
#include "live/udp_sender_win32.h"
#include "recording/recording_loop.h"
#include "ui/live_panel.h"
#include "ui/main_window.h"

namespace kestrova::ui {

void MainWindow::StartLive() {
  live_sender_ = std::make_unique<UdpSenderWin32>();
  live_stream_ = std::make_unique<LiveStream>(*live_sender_);
  loop_->SetSampleSink(live_stream_.get());
  LivePanel::Sources sources;
  sources.store = &state_->store;
  sources.flags = &state_->flags;
  sources.graph_inputs = [this] { return ReadGraphInputs(); };
  sources.mph = [this] { return SpeedInMph(); };
  sources.main_window = [this] {
    RECT rect{};
    GetWindowRect(hwnd(), &rect);
    return ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
  };
  sources.buttons = [this] {
    RECT rect{};
    GetWindowRect(Control(kTopStrip), &rect);
    return ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
  };
  live_panel_ = std::make_unique<LivePanel>(std::move(sources), Settings(), *live_stream_);
  live_panel_->RestoreStream();
}

void MainWindow::ToggleLivePanel() {
  if (live_panel_) live_panel_->Toggle();
}

}  // namespace kestrova::ui
