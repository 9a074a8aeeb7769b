#include "recording/rider_commands.h"

namespace kestrova {
namespace {

constexpr int kRemoteStart = 17;
constexpr int kRemoteStop = 18;

}  // namespace

void RiderCommands::Run(RiderAction action) {
  switch (action) {
    case RiderAction::kStart:
      controls_.StartRecording();
      break;
    case RiderAction::kStop:
      controls_.StopRecording();
      break;
    case RiderAction::kContinue:
      flags_.pause_hold = false;
      break;
    case RiderAction::kAutoPauseOn:
      flags_.auto_pause = true;
      break;
    case RiderAction::kAutoPauseOff:
      flags_.auto_pause = false;
      break;
    case RiderAction::kAutoNextCarOff:
      flags_.auto_next_car = false;
      break;
    case RiderAction::kAutoNextCarOn:
      flags_.auto_next_car = true;
      break;
    case RiderAction::kSnapshot:
      controls_.SaveSnapshot();
      break;
  }
}

void RiderCommands::RemoteCode(int code) {
  if (code == kRemoteStart) Run(RiderAction::kStart);
  if (code == kRemoteStop) Run(RiderAction::kStop);
}

bool HotKeyChordHeld(KeyState& keys) {
  return keys.IsDown(kKeyControl) && keys.IsDown(kKeyAlt);
}

void PollHotKeys(KeyState& keys, RiderCommands& commands) {
  for (const HotKey& hot_key : kHotKeys) {
    // Ctrl and Alt are asked again with every key: after a recording that an earlier key ran, a
    // letter typed into the simulator on its own must not act. Without them no later key can act.
    if (!HotKeyChordHeld(keys)) return;
    if (keys.IsDown(hot_key.key)) commands.Run(hot_key.action);
  }
}

}  // namespace kestrova
