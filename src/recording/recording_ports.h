#pragma once
// What the recording loop needs of the platform and of the window.

#include <cstdint>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "pixels/capture_strip.h"
#include "recording/sample_store.h"

namespace kestrova {

using WindowHandle = std::uintptr_t;  // 0: no window

enum class Indicator { kRec, kPause, kCars };

// What TakeSurface made the pass's surface: none (no window to read), the one kept from the pass
// before, or one newly taken.
enum class SurfaceTaken { kNone, kKept, kNew };

// The run-time flags that steer the loop; handlers dispatched from its message pumps change them.
struct RunFlags {
  bool recording_active = false;  // a recording runs; cleared by Stop
  bool pause_hold = false;        // the simulator is paused until the user continues
  bool auto_pause = false;        // pause the simulator when a G value leaves its limits
  bool auto_next_car = false;     // send the next car after ten seconds standing
};

// The tick wait's "no time limit": only a message ends it.
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFF;

class RecordingPlatform {
 public:
  virtual ~RecordingPlatform() = default;
  // Dispatches every pending window message once. The only pump of a recording, so that what the
  // program does with a message is decided in one place.
  virtual void PumpMessages() = 0;
  // Blocks until a message arrives (posted, sent, a timer, input) or the tick count has moved
  // `timeout_ms` past the value TickCount gave last (kWaitForever: no limit). Returns at once
  // while a message is waiting to be pumped. False when the time ran out with no message: then
  // there is nothing to pump.
  virtual bool WaitForMessages(std::uint32_t timeout_ms) = 0;
  // Waits on the clock as finely as the system allows while a recording runs, and reads it as
  // finely; restored at its end.
  virtual void RaiseTimerResolution() = 0;
  virtual void RestoreTimerResolution() = 0;
  virtual WindowHandle ForegroundWindow() = 0;
  // Makes the whole-window drawing surface of `window` the pass's surface (GetWindowDC). The
  // surface of the same window may be kept from one pass to the next (kKept: the one CopyStrip
  // read last); ReleaseSurface gives it back.
  virtual SurfaceTaken TakeSurface(WindowHandle window) = 0;
  virtual void ReleaseSurface() = 0;
  // Copies the 640 x 10 block at (0, 0) of the surface into the capture strip (BitBlt SRCCOPY).
  virtual void CopyStrip() = 0;
  // The strip's pixels as the decoder reads them; valid until the next CopyStrip.
  virtual CaptureStrip Strip() = 0;
  // Copies the indicator picture's top-left block of w x h to (x, y) of the surface.
  virtual void PaintIndicator(Indicator which, int x, int y, int w, int h) = 0;
  // Paints text at (x, y) of the surface with whatever font and colours it has (TextOutA).
  virtual void PaintText(int x, int y, std::string_view text) = 0;
  // Sends the character to `window` as a key press, synchronously (WM_CHAR with SendMessageW).
  virtual void SendChar(WindowHandle window, char code) = 0;
  virtual std::uint32_t TickCount() = 0;  // GetTickCount, wrapping
  virtual void RepaintAll() = 0;          // InvalidateRect(NULL, NULL, FALSE)
};

// The main window as the loop sees it: tick boxes and limits read at start and stop, the side
// list, the speed unit and the graph redraw.
class RecordingWindow {
 public:
  virtual ~RecordingWindow() = default;
  virtual bool OptimizeDataChecked() = 0;   // "Optimize Data"
  virtual bool AutoBrakesChecked() = 0;     // "Auto Brakes"
  virtual bool AutoChangeCarChecked() = 0;  // "Auto ChangeCar"
  // The positions of the limit up-downs of a channel with limits, max then min.
  virtual ChannelLimits LimitsOf(Channel channel) = 0;
  virtual bool SpeedInMph() = 0;                      // "mph" chosen
  virtual void AppendListLine(std::string line) = 0;  // to the end of the side list
  virtual void RedrawGraph() = 0;
};

// Where a recording is written down while it is made, so that it outlives the program.
class RecordingJournal {
 public:
  virtual ~RecordingJournal() = default;
  // A recording starts; the store's count has just been set to 0.
  virtual void Begin() = 0;
  // After every pass, with the pass's tick: the journal takes what is new in the store at its
  // own pace (the loop waits for no disk).
  virtual void Update(const SampleStore& store, std::uint32_t tick) = 0;
  // The recording has ended: the store holds it as Save would write it (compacted, distances
  // computed).
  virtual void End(const SampleStore& store) = 0;
};

}  // namespace kestrova
