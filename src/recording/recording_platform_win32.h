#pragma once
// The recording loop's platform on Windows: GDI block copies from the foreground window, the
// indicator pictures, WM_CHAR to the simulator, the tick count, the message pump and the waits.

#include <array>

#include "recording/picture_look_win32.h"
#include "recording/recording_ports.h"
#include "recording/tick_clock_win32.h"
#include "win32/win32_handles.h"

namespace kestrova {

class RecordingPlatformWin32 final : public RecordingPlatform {
 public:
  // The window's own DCs, borrowed for as long as the platform lives.
  struct Surfaces {
    HDC strip_dc = nullptr;  // memory DC holding the 640 x 10 capture strip's DIB
    CaptureStrip strip;      // that DIB's pixels, rows from the top
    // Memory DCs holding the REC, PAUSE and CARS pictures, in Indicator order.
    std::array<HDC, 3> indicator_dcs{};
    // Kestrova's own main window: when it (or a window it owns) is in front, nothing is read.
    HWND own_window = nullptr;
  };

  // `flags` is cleared as by Stop when the message queue delivers WM_QUIT, so that a recording
  // ends when the program is asked to quit.
  RecordingPlatformWin32(const Surfaces& surfaces, RunFlags& flags);
  ~RecordingPlatformWin32() override;
  RecordingPlatformWin32(const RecordingPlatformWin32&) = delete;
  RecordingPlatformWin32& operator=(const RecordingPlatformWin32&) = delete;

  void PumpMessages() override;
  bool WaitForMessages(std::uint32_t timeout_ms) override;
  void RaiseTimerResolution() override;
  void RestoreTimerResolution() override;
  WindowHandle ForegroundWindow() override;
  SurfaceTaken TakeSurface(WindowHandle window) override;
  void ReleaseSurface() override;
  void CopyStrip() override;
  CaptureStrip Strip() override;
  PictureLook LookAtPicture() override;
  void PaintIndicator(Indicator which, int x, int y, int w, int h) override;
  void PaintText(int x, int y, std::string_view text) override;
  void SendChar(WindowHandle window, char code) override;
  std::uint32_t TickCount() override;
  void RepaintAll() override;

  // Whether a WM_QUIT has been seen (and put back for the outer message loop).
  bool quit_seen() const { return quit_seen_; }

 private:
  RECT LookedAtArea() const;

  Surfaces surfaces_;
  RunFlags& flags_;
  win32::WindowDc target_;    // the surface of the window read last, kept while it stays in front
  RECT target_bounds_{};      // that window's rectangle when its surface was taken
  int passes_on_target_ = 0;  // passes since then
  bool strip_valid_ = false;  // the last CopyStrip copied a window
  PictureLookWin32 look_;     // the looks at the picture of the window in front
  bool quit_seen_ = false;
  bool resolution_raised_ = false;
  TickClockWin32 clock_;
};

// Whether `window` can be read: it exists, is not minimised, is at least 640 x 10 and is not
// `own_window` or a window owned by it.
bool IsReadableTarget(HWND window, HWND own_window);

}  // namespace kestrova
