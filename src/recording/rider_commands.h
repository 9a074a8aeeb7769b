#pragma once
// The rider's remote controls. While the simulator runs full screen the rider reaches Kestrova
// through two channels, the Ctrl+Alt hot keys and the serial remote's control codes; both act
// only through these commands: start and stop a recording, continue after an automatic pause,
// turn the two automatic features on and off, and save the capture strip as a snapshot.

#include <array>

#include "recording/recording_ports.h"

namespace kestrova {

enum class RiderAction {
  kStart,        // ignored while a recording runs
  kStop,         // nothing while none runs
  kContinue,     // ends the pause hold
  kAutoPauseOn,  // "Auto Brakes", until the next start reads the tick box again
  kAutoPauseOff,
  kAutoNextCarOff,  // "Auto ChangeCar", likewise
  kAutoNextCarOn,
  kSnapshot,
  kLivePanel,  // opens or closes the live panel, once per press
};

// What the commands reach beyond the run-time flags.
class RiderControls {
 public:
  virtual ~RiderControls() = default;
  // Starts a recording and returns when it has ended; returns at once while one runs. The
  // recording's message pumps may run further commands nested inside it.
  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;
  virtual void SaveSnapshot() = 0;
  // Called at every poll while the key is held: acting once per press is the control's part.
  virtual void ToggleLivePanel() = 0;
};

class RiderCommands {
 public:
  RiderCommands(RunFlags& flags, RiderControls& controls) : flags_(flags), controls_(controls) {}

  void Run(RiderAction action);
  // A control code of the serial remote: 17 starts a recording, 18 stops it, any other does
  // nothing.
  void RemoteCode(int code);

 private:
  RunFlags& flags_;
  RiderControls& controls_;
};

// Windows virtual-key codes: the hot keys' own values, whatever platform polls them.
inline constexpr int kKeyControl = 0x11;
inline constexpr int kKeyAlt = 0x12;

struct HotKey {
  int key;  // virtual-key code, held together with Ctrl and Alt
  RiderAction action;
};

// Tested in this order at every poll; every key that is held acts.
inline constexpr std::array<HotKey, 9> kHotKeys = {{
    {0x2D, RiderAction::kStart},  // Insert
    {0x23, RiderAction::kStop},   // End
    {'C', RiderAction::kContinue},
    {'A', RiderAction::kAutoPauseOn},
    {'R', RiderAction::kAutoPauseOff},
    {'G', RiderAction::kAutoNextCarOff},
    {'J', RiderAction::kAutoNextCarOn},
    {'P', RiderAction::kSnapshot},
    {'L', RiderAction::kLivePanel},
}};

// Whether a key is held down right now, wherever the keyboard focus is.
class KeyState {
 public:
  virtual ~KeyState() = default;
  virtual bool IsDown(int key) = 0;
};

// Whether Ctrl and Alt are both held: every hot key needs them, so a poll made while they are not
// does nothing.
bool HotKeyChordHeld(KeyState& keys);

// One poll of the hot keys, from a timer: every key of the table held with Ctrl and Alt acts, in
// table order, each tested at the moment its turn comes. Keys are polled, not queued: a chord
// held down acts at every poll, one pressed and released between two polls is missed. A start
// runs its whole recording inside this call; the keys after it are tested when it has ended.
void PollHotKeys(KeyState& keys, RiderCommands& commands);

}  // namespace kestrova
