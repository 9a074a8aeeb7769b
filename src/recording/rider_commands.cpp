#include "recording/rider_commands.h"

namespace kestrova {
namespace {

constexpr int kRemoteStart = 17;
constexpr int kRemoteStop = 18;

// The actions that only set a run-time flag; the others call the controls.
struct FlagAction {
  RiderAction action;
  bool RunFlags::*flag;
  bool value;
};
constexpr FlagAction kFlagActions[] = {
    {RiderAction::kContinue, &RunFlags::pause_hold, false},
    {RiderAction::kAutoPauseOn, &RunFlags::auto_pause, true},
    {RiderAction::kAutoPauseOff, &RunFlags::auto_pause, false},
    {RiderAction::kAutoNextCarOff, &RunFlags::auto_next_car, false},
    {RiderAction::kAutoNextCarOn, &RunFlags::auto_next_car, true},
};

}  // namespace

void RiderCommands::Run(RiderAction action) {
  for (const FlagAction& set : kFlagActions) {
    if (set.action == action) {
      flags_.*set.flag = set.value;
      return;
    }
  }
  if (action == RiderAction::kStart) controls_.StartRecording();
  if (action == RiderAction::kStop) controls_.StopRecording();
  if (action == RiderAction::kSnapshot) controls_.SaveSnapshot();
  if (action == RiderAction::kLivePanel) controls_.ToggleLivePanel();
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
