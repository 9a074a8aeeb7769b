#pragma once
// What the recording loop needs of the platform and of the window. The Win32 build implements
// these with GDI and window messages; the unit tests with scripted fakes.

#include <cstdint>
#include <string>
#include <string_view>

#include "recognition/capture_strip.h"

namespace kestrova {

using WindowHandle = std::uintptr_t;  // 0: no window

enum class Indicator { kRec, kPause, kCars };

// The run-time flags that steer the loop; handlers dispatched from its message pumps change them.
struct RunFlags {
  bool recording_active = false;  // RecordingActive
  bool pause_hold = false;        // PauseHold
  bool auto_pause = false;        // AutoPause
  bool auto_next_car = false;     // AutoNextCar
};

class RecordingPlatform {
 public:
  virtual ~RecordingPlatform() = default;
  // Dispatches every pending window message once (ProcessMessages).
  virtual void PumpMessages() = 0;
  virtual WindowHandle ForegroundWindow() = 0;
  // Takes the whole-window drawing surface of `window` as TargetSurface (GetWindowDC); false when
  // there is none. ReleaseSurface is called once per pass either way.
  virtual bool TakeSurface(WindowHandle window) = 0;
  virtual void ReleaseSurface() = 0;
  // Copies the 640 x 10 block at (0, 0) of TargetSurface into CaptureStrip (BitBlt SRCCOPY).
  virtual void CopyStrip() = 0;
  // The strip's pixels as the decoder reads them; valid until the next CopyStrip.
  virtual CaptureStrip Strip() = 0;
  // Copies the indicator picture's top-left block of w x h to (x, y) of TargetSurface.
  virtual void PaintIndicator(Indicator which, int x, int y, int w, int h) = 0;
  // Draws text at (x, y) of TargetSurface with whatever font and colours it has (TextOutA).
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  // Sends WM_CHAR synchronously (SendMessageA).
  virtual void SendChar(WindowHandle window, char code, std::uint32_t key_data) = 0;
  virtual std::uint32_t TickCount() = 0;  // GetTickCount, wrapping
  virtual void RepaintAll() = 0;          // InvalidateRect(NULL, NULL, FALSE)
};

// The main window as the loop sees it: tick boxes and limits read at start and stop, the side
// list, the speed unit and the graph redraw.
class RecordingWindow {
 public:
  virtual ~RecordingWindow() = default;
  virtual bool OptimizeDataChecked() = 0;   // CheckBox4
  virtual bool AutoBrakesChecked() = 0;     // CheckBox5
  virtual bool AutoChangeCarChecked() = 0;  // CheckBox7
  // Position of UpDown1..UpDown6 (index 1..6), a 16-bit signed value.
  virtual std::int16_t LimitPosition(int index) = 0;
  virtual bool SpeedInMph() = 0;                      // RadioButton1 ("mph") checked
  virtual void AppendListLine(std::string line) = 0;  // to the end of Ebox
  virtual void RedrawGraph() = 0;                     // Label1Click
};

}  // namespace kestrova
