#pragma once
// Fakes for driving RecordingLoop: a platform with a clock of its own that moves while the loop
// waits, a window with settable controls, and a reader whose readouts are scripted per pass.
// Everything that reaches the outside world is logged in order, so a test can read the story of a
// recording from one list of events.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recording/pass_reader.h"
#include "recording/recording_loop.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"

namespace kestrova::testing {

inline constexpr WindowHandle kSimulatorWindow = 0x5150;

// How the fake's tick count follows its clock: every millisecond (as under Wine), or 64 times a
// second in steps of 15 or 16 ms (as on Windows).
enum class FakeClock { kEveryMillisecond, kWindows };

class FakeRecordingPlatform : public RecordingPlatform {
 public:
  std::uint32_t now = 1000;  // the clock, in milliseconds
  FakeClock clock = FakeClock::kEveryMillisecond;
  std::uint32_t ms_per_pump = 0;  // time spent by the handlers a pump dispatches
  // A message arrives this long after a wait begins (a timer), ending it early; kWaitForever: none.
  std::uint32_t message_after_ms = 10;
  std::uint32_t ms_per_foreground = 0;  // how long asking for the window in front takes
  int passes = 0;  // ForegroundWindow calls so far (one a pass): the number of the running pass
  int copies = 0;
  int pumps = 0;
  std::vector<std::uint32_t> waits;  // the timeout of every wait, in order
  std::function<void()> on_pump;     // the handlers dispatched by a pump
  std::vector<std::string>* log = nullptr;
  bool surface_taken = false;
  int unbalanced_surface_calls = 0;
  bool resolution_raised = false;
  int unbalanced_resolution_calls = 0;
  int passes_at_coarse_resolution = 0;

  void PumpMessages() override {
    ++pumps;
    asked_in_pass_ = false;
    if (on_pump) on_pump();
    now += ms_per_pump;
  }
  bool WaitForMessages(std::uint32_t timeout_ms) override {
    waits.push_back(timeout_ms);
    asked_in_pass_ = false;
    const std::uint32_t slept = std::min(timeout_ms, message_after_ms);
    if (slept == kWaitForever) throw std::logic_error("a wait that nothing can end");
    now += slept;
    return message_after_ms <= timeout_ms;
  }
  void RaiseTimerResolution() override {
    if (resolution_raised) ++unbalanced_resolution_calls;
    resolution_raised = true;
  }
  void RestoreTimerResolution() override {
    if (!resolution_raised) ++unbalanced_resolution_calls;
    resolution_raised = false;
  }
  WindowHandle ForegroundWindow() override {
    ++passes;
    asked_in_pass_ = true;
    now += ms_per_foreground;
    return kSimulatorWindow;
  }
  // The surface may be taken again while it is held (the same window stays in front); it must be
  // given back by the end of a recording.
  std::function<bool()> readable;  // whether the window in front can be read; always by default
  SurfaceTaken TakeSurface(WindowHandle window) override {
    if (window != kSimulatorWindow) ++unbalanced_surface_calls;
    if (!resolution_raised) ++passes_at_coarse_resolution;
    if (readable && !readable()) {
      surface_taken = false;
      return SurfaceTaken::kNone;
    }
    const bool kept = surface_taken;
    surface_taken = true;
    return kept ? SurfaceTaken::kKept : SurfaceTaken::kNew;
  }
  void ReleaseSurface() override {
    if (!surface_taken) ++unbalanced_surface_calls;
    surface_taken = false;
  }
  // The strip holds the number of the pass it was copied for.
  void CopyStrip() override {
    ++copies;
    pixels_[0] = static_cast<std::uint8_t>(PassOfCopy());
  }
  // A copy before the pass has asked for the window in front belongs to the pass that is starting.
  int PassOfCopy() const { return asked_in_pass_ ? passes : passes + 1; }
  // Without a surface the strip holds nothing, as on Windows.
  CaptureStrip Strip() override {
    return surface_taken ? CaptureStrip{pixels_.data(), kStripWidth * 3} : CaptureStrip{};
  }
  // What each look at the picture sees (`now` is the clock then); nothing by default.
  std::function<PictureLook(std::uint32_t now)> picture;
  std::vector<std::uint32_t> look_times;  // the clock at every look
  PictureLook LookAtPicture() override {
    look_times.push_back(now);
    return picture ? picture(now) : std::nullopt;
  }
  void PaintIndicator(Indicator which, int x, int y, int w, int h) override {
    static constexpr const char* kNames[] = {"REC", "PAUSE", "CARS"};
    Log(std::string(kNames[static_cast<int>(which)]) + " " + std::to_string(x) + "," +
        std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
  }
  void PaintText(int x, int y, std::string_view text) override {
    Log("text " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
  }
  void SendChar(WindowHandle window, char code) override {
    const bool as_expected = window == kSimulatorWindow && surface_taken;
    Log(std::string("send ") + code + (as_expected ? "" : " (wrong window or no surface)"));
    if (on_send) on_send(code);
  }
  std::uint32_t TickCount() override {
    if (clock == FakeClock::kEveryMillisecond) return now;
    // The last of Windows' boundaries, at k * 15.625 ms rounded down.
    return static_cast<std::uint32_t>(std::uint64_t{now} * 64 / 1000 * 1000 / 64);
  }
  void RepaintAll() override { Log("repaint"); }

  std::function<void(char)> on_send;

  void Log(const std::string& event) {
    if (!log) return;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "#" + std::string.
    std::string line = "#";
    line += std::to_string(passes);
    line += ' ';
    line += event;
    log->push_back(std::move(line));
  }

 private:
  std::array<std::uint8_t, kStripWidth * kStripHeight * 3> pixels_{};
  bool asked_in_pass_ = false;  // the running pass has asked for the window in front
};

class FakeRecordingWindow : public RecordingWindow {
 public:
  bool optimize = false;
  bool auto_brakes = false;
  bool auto_change_car = false;
  PerChannel<ChannelLimits> limits = DefaultLimits();  // the form's defaults
  bool mph = true;
  std::vector<std::string> list_lines;
  FakeRecordingPlatform* platform = nullptr;  // for the shared log

  bool OptimizeDataChecked() override { return optimize; }
  bool AutoBrakesChecked() override { return auto_brakes; }
  bool AutoChangeCarChecked() override { return auto_change_car; }
  ChannelLimits LimitsOf(Channel channel) override { return limits.at(channel); }
  bool SpeedInMph() override { return mph; }
  void AppendListLine(std::string line) override { list_lines.push_back(std::move(line)); }
  void RedrawGraph() override { platform->Log("redraw"); }
};

// Readouts per pass; Calibrate logs its pass and leaves positions and readouts as a real search
// would (the loop must decode again afterwards).
class ScriptedReader : public PassReader {
 public:
  std::function<Readouts(int pass)> script;
  FakeRecordingPlatform* platform = nullptr;
  std::vector<int> calibrated_passes;

  void Calibrate(const CaptureStrip&, FieldPositions& positions, Readouts& readouts,
                 CalibrationOutput& output) override {
    calibrated_passes.push_back(platform->passes);
    positions[kSpeed] = 171;
    readouts.fill(kInvalidReading);
    output.PaintText(0, 20, "Shunt1 = 171    ");
    output.AppendListLine("calibrated");
  }
  void Decode(const CaptureStrip& strip, const FieldPositions&, Readouts& readouts) override {
    // The strip of this pass must be the one just copied.
    if (strip.top_row == nullptr ||
        strip.top_row[0] != static_cast<std::uint8_t>(platform->passes)) {
      readouts.fill(kInvalidReading);
      return;
    }
    if (script) {
      readouts = script(platform->passes);
      return;
    }
    readouts = Readouts{};  // vertical 1, speed 50
    readouts[kVertical] = 1;
    readouts[kSpeed] = 50;
  }
};

// One program's worth of recording state, with a platform and a window that log to one list.
template <class Platform>
struct RecordingState {
  std::unique_ptr<SampleStore> store = std::make_unique<SampleStore>();
  FieldPositions positions;
  Readouts readouts;
  RunFlags flags;
  std::vector<std::string> log;
  Platform platform;
  FakeRecordingWindow window;

  RecordingState() {
    platform.log = &log;
    window.platform = &platform;
  }
  RecordingState(const RecordingState&) = delete;
  RecordingState& operator=(const RecordingState&) = delete;

  // Events whose text contains `part`, in order.
  std::vector<std::string> Events(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& e : log) {
      if (e.find(part) != std::string::npos) out.push_back(e);
    }
    return out;
  }
};

// A loop reading scripted readouts.
struct LoopRig : RecordingState<FakeRecordingPlatform> {
  ScriptedReader reader;
  RecordingLoop loop{*store, positions, readouts, flags, platform, window, reader};
  int stop_after_passes = 1 << 30;        // Stop is pressed once this many passes have run
  std::function<void(LoopRig&)> on_pump;  // further handlers

  LoopRig() {
    reader.platform = &platform;
    platform.on_pump = [this] {
      if (platform.passes >= stop_after_passes) loop.RequestStop();
      if (on_pump) on_pump(*this);
    };
  }

  // Runs one recording that Stop ends after `passes` passes, counting passes, pumps and events
  // afresh; the store, the flags and the positions carry over as in the program.
  void Record(int passes) {
    log.clear();
    window.list_lines.clear();
    reader.calibrated_passes.clear();
    platform.passes = 0;
    platform.copies = 0;
    platform.pumps = 0;
    platform.waits.clear();
    stop_after_passes = passes;
    loop.Record();
  }
};

inline Readouts Valid(float vertical, float lateral, float acceleration, float speed) {
  Readouts readouts;
  readouts[kVertical] = vertical;
  readouts[kLateral] = lateral;
  readouts[kAcceleration] = acceleration;
  readouts[kSpeed] = speed;
  return readouts;
}
inline Readouts Invalid() {
  Readouts readouts;
  readouts.fill(kInvalidReading);
  return readouts;
}

}  // namespace kestrova::testing
