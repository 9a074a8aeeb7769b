#pragma once
// The recording loop. It has no thread of its own: Record runs it on the caller's thread, one pass
// per change of Windows' tick count (TickPace), and keeps the program alive by pumping window
// messages, sleeping between passes until the next is due or a message comes. Whatever those
// messages run steers the loop through RunFlags (RequestStop among them) and the store's count.

#include <cstdint>

#include "recognition/readouts.h"
#include "recording/pass_reader.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "recording/stored_sample_sink.h"
#include "recording/tick_pace.h"

namespace kestrova {

class RecordingLoop {
 public:
  // Reads with the recognition subsystem.
  RecordingLoop(SampleStore& store, FieldPositions& positions, Readouts& readouts, RunFlags& flags,
                RecordingPlatform& platform, RecordingWindow& window);
  RecordingLoop(SampleStore& store, FieldPositions& positions, Readouts& readouts, RunFlags& flags,
                RecordingPlatform& platform, RecordingWindow& window, PassReader& reader);
  RecordingLoop(const RecordingLoop&) = delete;
  RecordingLoop& operator=(const RecordingLoop&) = delete;

  // Returns at once while a recording runs; otherwise records until stopped, then compacts (when
  // "Optimize Data" is ticked), computes the distances, repaints and redraws the graph. A store
  // that fills up ends the recording as RequestStop would, every sample kept.
  void Record();
  // Clears recording_active and pause_hold only: the loop ends after its running pass.
  void RequestStop();
  // Where the recordings are written down as they are made; none unless set.
  void SetJournal(RecordingJournal* journal) { journal_ = journal; }
  // What gets each sample as it is stored (the live stream); none unless set.
  void SetSampleSink(StoredSampleSink* sink) { sample_sink_ = sink; }

 private:
  // Limits of the automatic pause, read when a recording starts, for the channels with limits.
  struct Limits {
    PerChannel<float> max{};
    PerChannel<float> min{};
    bool Exceeded(const Sample& s) const;
  };
  Limits ReadLimits();
  bool StoreHasRoom() const;
  void RunPass();
  void RecordValidPass(WindowHandle target, std::uint32_t pass_tick, const Sample& sample);
  void HoldSimulator(WindowHandle target);
  void WaitForNextTick(std::uint32_t pass_tick);
  void FinishRecording();

  SampleStore& store_;
  FieldPositions& positions_;
  Readouts& readouts_;
  RunFlags& flags_;
  RecordingPlatform& platform_;
  RecordingWindow& window_;
  PassReader& reader_;
  RecordingJournal* journal_ = nullptr;
  StoredSampleSink* sample_sink_ = nullptr;

  // State of the running recording.
  Limits limits_{};
  std::uint32_t start_tick_ = 0;
  TickPace pace_;
  std::int32_t passes_since_valid_ = 0;
  std::uint32_t last_moving_tick_ = 0;
  bool next_car_armed_ = true;
};

}  // namespace kestrova
