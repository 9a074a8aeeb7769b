#include "recording/recording_loop.h"

#include <string>
#include <string_view>
#include <utility>

#include "recording/store_ops.h"

namespace kestrova {
namespace {

constexpr char kPauseKey = 'P';
constexpr char kNextCarKey = 'C';
// Calibration runs while more passes than this have gone by without a valid one.
constexpr std::int32_t kPassesBeforeCalibration = 100;
constexpr std::uint32_t kStandstillMs = 10000;

// Calibration draws onto the simulator's window and lists into the main window.
class LoopCalibrationOutput final : public CalibrationOutput {
 public:
  LoopCalibrationOutput(RecordingPlatform& platform, RecordingWindow& window)
      : platform_(platform), window_(window) {}
  void PaintText(int x, int y, std::string_view text) override { platform_.PaintText(x, y, text); }
  void AppendListLine(std::string line) override { window_.AppendListLine(std::move(line)); }

 private:
  RecordingPlatform& platform_;
  RecordingWindow& window_;
};

}  // namespace

RecordingLoop::RecordingLoop(SampleStore& store, FieldPositions& positions, Readouts& readouts,
                             RunFlags& flags, RecordingPlatform& platform, RecordingWindow& window,
                             PassReader& reader)
    : store_(store),
      positions_(positions),
      readouts_(readouts),
      flags_(flags),
      platform_(platform),
      window_(window),
      reader_(reader) {}

bool RecordingLoop::Limits::Exceeded(const Sample& s) const {
  for (Channel c : kAllChannels) {
    if (!kChannels[c].HasLimits()) continue;
    const float value = ChannelValue(s, c);
    if (value < min[c] || value > max[c]) return true;
  }
  return false;
}

RecordingLoop::Limits RecordingLoop::ReadLimits() {
  Limits limits{};
  for (Channel c : kAllChannels) {
    if (!kChannels[c].HasLimits()) continue;
    const ChannelLimits positions = window_.LimitsOf(c);
    limits.max[c] = LimitValue(positions.max);
    limits.min[c] = LimitValue(positions.min);
  }
  return limits;
}

// A pass may take a sample only when the count leaves room for it: a count set out of range by a
// handler (a load, say) must never make the loop write outside the store.
bool RecordingLoop::StoreHasRoom() const {
  return store_.count >= 0 && store_.count < kMaxSamples;
}

void RecordingLoop::Record() {
  if (flags_.recording_active) return;
  flags_.recording_active = true;
  flags_.auto_pause = window_.AutoBrakesChecked();
  flags_.auto_next_car = window_.AutoChangeCarChecked();
  flags_.pause_hold = false;
  limits_ = ReadLimits();
  platform_.RaiseTimerResolution();
  start_tick_ = platform_.TickCount();
  pace_.Reset();
  pace_.Note(start_tick_);
  store_.count = 0;
  passes_since_valid_ = kPassesBeforeCalibration + 1;
  last_moving_tick_ = 0;
  next_car_armed_ = true;
  if (journal_ != nullptr) journal_->Begin();

  // Every pass ends by pumping what came while it ran and waiting for the next boundary, pumping
  // what comes meanwhile; a store filled (or its count set out of range) there ends the loop.
  platform_.PumpMessages();
  while (flags_.recording_active && StoreHasRoom()) RunPass();
  RequestStop();  // a full store ends the recording as Stop does
  platform_.ReleaseSurface();
  platform_.RestoreTimerResolution();
  FinishRecording();
}

void RecordingLoop::RequestStop() {
  flags_.recording_active = false;
  flags_.pause_hold = false;
}

// The strip is copied first, from the surface the pass before kept, as the boundary is reached:
// finding the window in front and checking its surface ask the window server, whose answers take
// longer the busier the machine is, and would move the copy away from the boundary by as much.
// When the surface is not the one just read (the first pass, another window in front, a window
// moved), the pass copies again from the new one.
void RecordingLoop::RunPass() {
  ++passes_since_valid_;
  std::uint32_t pass_tick = platform_.TickCount();
  platform_.CopyStrip();
  const WindowHandle target = platform_.ForegroundWindow();
  if (platform_.TakeSurface(target) != SurfaceTaken::kKept) {
    pass_tick = platform_.TickCount();
    platform_.CopyStrip();  // without a surface it yields nothing readable
  }
  pace_.Note(pass_tick);
  const CaptureStrip strip = platform_.Strip();
  if (passes_since_valid_ > kPassesBeforeCalibration) {
    LoopCalibrationOutput output(platform_, window_);
    reader_.Calibrate(strip, positions_, readouts_, output);
  }
  reader_.Decode(strip, positions_, readouts_);

  // Every pass lands in the pending slot; only a valid one becomes a sample.
  Sample& pending = store_.PendingSlot();
  pending.time = static_cast<std::int32_t>(pass_tick - start_tick_);  // wraps with the tick
  pending.vertical = readouts_[kVertical];
  pending.lateral = readouts_[kLateral];
  pending.acceleration = readouts_[kAcceleration];
  pending.speed = readouts_[kSpeed];
  if (readouts_.AllValid()) {
    const Sample sample = pending;  // handlers run in the hold may rewrite the store
    ++store_.count;
    if (sample_sink_ != nullptr) sample_sink_->Stored(sample);  // before a hold can begin
    RecordValidPass(target, pass_tick, sample);
  }
  if (journal_ != nullptr) journal_->Update(store_, pass_tick);
  WaitForNextTick(pass_tick);
}

void RecordingLoop::RecordValidPass(WindowHandle target, std::uint32_t pass_tick,
                                    const Sample& sample) {
  passes_since_valid_ = 0;
  platform_.PaintIndicator(Indicator::kRec, 0, 0, 19, 9);
  if (flags_.auto_pause) {
    platform_.PaintIndicator(Indicator::kPause, 30, 0, 61, 9);
    if (limits_.Exceeded(sample)) HoldSimulator(target);
  }
  if (sample.speed != 0) {
    last_moving_tick_ = pass_tick;
    next_car_armed_ = true;
  }
  if (flags_.auto_next_car) platform_.PaintIndicator(Indicator::kCars, 0, 20, 61, 9);
  // Unsigned difference: the tick count wraps after 49.7 days.
  if (flags_.auto_next_car && next_car_armed_ && pass_tick - last_moving_tick_ > kStandstillMs) {
    platform_.SendChar(target, kNextCarKey);
    next_car_armed_ = false;
  }
}

// Pauses the simulator until the user continues (or stops), then resumes it. Only a message can
// end the hold (Stop, a hot key, the remote, a close), so it sleeps until one comes.
void RecordingLoop::HoldSimulator(WindowHandle target) {
  platform_.SendChar(target, kPauseKey);
  flags_.pause_hold = true;
  for (;;) {
    platform_.PumpMessages();
    if (!flags_.pause_hold) break;
    platform_.WaitForMessages(kWaitForever);
  }
  platform_.SendChar(target, kPauseKey);
}

// Sleeps until the next pass is due, waking for every message to pump it; what came during the
// pass is pumped first. A stopped recording takes no further pass, so it need not wait for one.
void RecordingLoop::WaitForNextTick(std::uint32_t pass_tick) {
  bool messages = true;
  for (;;) {
    if (messages) {
      platform_.PumpMessages();
      if (!flags_.recording_active) return;
    }
    const std::uint32_t now = platform_.TickCount();
    pace_.Note(now);
    const std::uint32_t due = pace_.NextDue(pass_tick);
    if (TickReached(now, due)) return;
    messages = platform_.WaitForMessages(due - now);
  }
}

void RecordingLoop::FinishRecording() {
  if (window_.OptimizeDataChecked()) CompactSamples(store_);
  ComputeDistance(store_, window_.SpeedInMph());
  platform_.RepaintAll();
  window_.RedrawGraph();
  if (journal_ != nullptr) journal_->End(store_);
}

}  // namespace kestrova
