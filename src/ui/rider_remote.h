#pragma once
// The rider's remote controls as the main window holds them: the hot keys polled every 10 ms
// while Ctrl and Alt are held, with the asynchronous key state, the serial remote on COM2 polled
// from its own timer, and the strip snapshots. Both channels act through the same commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pixels/capture_strip.h"
#include "recording/key_state_win32.h"
#include "recording/recording_ports.h"
#include "recording/rider_commands.h"
#include "recording/snapshot_files_win32.h"
#include "recording/strip_snapshot.h"

namespace kestrova {
class SerialMouseWin32;
}

namespace kestrova::ui {

class RiderRemote final : public RiderControls {
 public:
  // What the remote needs of the main window.
  struct Window {
    std::function<void()> start_recording;  // returns when the recording has ended
    std::function<void()> stop_recording;
    std::function<CaptureStrip()> capture_strip;  // the strip as it is now
    std::function<void(const std::string& message)> report_error;
    std::function<void()> toggle_live_panel;
  };

  // Opens the serial remote: a COM2 that cannot be opened is silent, a timer that cannot be had
  // is reported and leaves the hot keys working.
  RiderRemote(RunFlags& flags, Window window);
  ~RiderRemote() override;
  RiderRemote(const RiderRemote&) = delete;
  RiderRemote& operator=(const RiderRemote&) = delete;

  // One poll of the hot keys (asked for by the window's HotKeyWatch, or its timer).
  void PollHotKeys();

  // RiderControls.
  void StartRecording() override { window_.start_recording(); }
  void StopRecording() override { window_.stop_recording(); }
  // A snapshot that cannot be written is reported, unless a report is already showing: a held
  // Ctrl+Alt+P retries at every poll, and the boxes would pile up.
  void SaveSnapshot() override;
  // Once per press of Ctrl+Alt+L: the key is polled every 10 ms while it is held, and acts again
  // only once a poll has seen it up (or long after the last poll).
  void ToggleLivePanel() override;

  const StripSnapshots& snapshots() const { return snapshots_; }
  SerialMouseWin32* serial() { return serial_.get(); }

 private:
  Window window_;
  AsyncKeyState keys_;
  SnapshotFilesWin32 files_;
  StripSnapshots snapshots_{files_};
  RiderCommands commands_;
  std::unique_ptr<SerialMouseWin32> serial_;
  bool reporting_ = false;
  std::uint64_t last_live_panel_poll_ = 0;  // GetTickCount64 of the last poll that saw the key
  std::uint64_t last_live_panel_toggle_ = 0;
  bool live_panel_key_held_ = false;  // since it acted, no poll has seen it up
};

}  // namespace kestrova::ui
