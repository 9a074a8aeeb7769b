#pragma once
// What the recording loop is doing, for the window to show.

namespace kestrova {

enum class RecordingStatus {
  kStopped,              // no recording runs
  kRecording,            // samples are being stored
  kHoldingAfterLimit,    // the simulator is paused after a reading beyond a limit
  kPausedGame,           // the game's picture stands still while its speed reads other than 0
  kFieldSearch,          // the fields of the strip are being searched for
  kSimulatorNotInFront,  // no readable window is in front (Kestrova's own, or none)
};

}  // namespace kestrova
