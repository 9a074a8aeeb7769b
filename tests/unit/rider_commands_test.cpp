// The rider's remote controls: the hot-key table and its poll, the serial remote's codes, and
// both driving a real recording loop from inside its own message pumps.

#include "recording/rider_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "recording_loop_fakes.h"

namespace kestrova {
namespace {

using testing::LoopRig;
using testing::Valid;
using Events = std::vector<std::string>;

constexpr int kInsert = 0x2D;
constexpr int kEnd = 0x23;
constexpr int kShift = 0x10;

// Answers from the set at the moment of the call, so a test that changes held inside a message
// pump changes what a poll already under way sees next.
class HeldKeys final : public KeyState {
 public:
  std::set<int> held;
  bool IsDown(int key) override { return held.contains(key); }
};

class LoggingControls final : public RiderControls {
 public:
  Events log;
  void StartRecording() override { log.push_back("start"); }
  void StopRecording() override { log.push_back("stop"); }
  void SaveSnapshot() override { log.push_back("snapshot"); }
  void ToggleLivePanel() override { log.push_back("live panel"); }
};

// A comparable copy of the three switches the keys can change; an empty initialiser in the table
// below means all three off.
struct Flags {
  bool pause_hold, auto_pause, auto_next_car;
  bool operator==(const Flags&) const = default;
};
Flags Of(const RunFlags& f) {
  return {f.pause_hold, f.auto_pause, f.auto_next_car};
}

TEST(HotKeys, EveryHeldKeyOfTheTableActsInTableOrderOnlyWithCtrlAndAlt) {
  const std::set<int> kCtrlAlt = {kKeyControl, kKeyAlt};
  const struct {
    const char* what;
    std::set<int> keys;  // held besides Ctrl and Alt, when with_chord
    bool with_chord;
    Flags before;
    Events actions;
    Flags after;
  } kCases[] = {
      {"nothing held", {}, true, {true, true, true}, {}, {true, true, true}},
      {"Insert alone", {kInsert}, false, {}, {}, {}},
      {"Ctrl without Alt", {kKeyControl, kInsert, 'P'}, false, {}, {}, {}},
      {"Alt without Ctrl", {kKeyAlt, kEnd, 'A'}, false, {}, {}, {}},
      {"start", {kInsert}, true, {}, {"start"}, {}},
      {"stop", {kEnd}, true, {}, {"stop"}, {}},
      {"continue", {'C'}, true, {true, false, false}, {}, {false, false, false}},
      {"continue with no hold", {'C'}, true, {}, {}, {}},
      {"auto pause on", {'A'}, true, {}, {}, {false, true, false}},
      {"auto pause off", {'R'}, true, {false, true, true}, {}, {false, false, true}},
      {"A then R: off", {'A', 'R'}, true, {}, {}, {}},
      {"next car off", {'G'}, true, {false, true, true}, {}, {false, true, false}},
      {"next car on", {'J'}, true, {}, {}, {false, false, true}},
      {"G then J: on", {'G', 'J'}, true, {}, {}, {false, false, true}},
      {"snapshot, Shift not looked at", {'P', kShift}, true, {}, {"snapshot"}, {}},
      {"live panel", {'L'}, true, {true, true, true}, {"live panel"}, {true, true, true}},
      {"all at once, in table order",
       {'P', 'J', kEnd, 'A', kInsert, 'C', 'L'},
       true,
       {true, false, false},
       {"start", "stop", "snapshot", "live panel"},
       {false, true, true}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    HeldKeys keys;
    keys.held = c.keys;
    if (c.with_chord) keys.held.insert(kCtrlAlt.begin(), kCtrlAlt.end());
    RunFlags flags;
    flags.pause_hold = c.before.pause_hold;
    flags.auto_pause = c.before.auto_pause;
    flags.auto_next_car = c.before.auto_next_car;
    LoggingControls controls;
    RiderCommands commands(flags, controls);
    PollHotKeys(keys, commands);
    EXPECT_EQ(controls.log, c.actions);
    EXPECT_EQ(Of(flags), c.after);
  }
}

TEST(HotKeys, AChordHeldActsAtEveryPollAndAMissedOneNever) {
  HeldKeys keys;
  RunFlags flags;
  LoggingControls controls;
  RiderCommands commands(flags, controls);
  keys.held = {kKeyControl, kKeyAlt, 'P'};
  for (int poll = 0; poll < 3; ++poll) PollHotKeys(keys, commands);
  keys.held.clear();  // pressed and released between two polls: never seen
  PollHotKeys(keys, commands);
  EXPECT_EQ(controls.log, (Events{"snapshot", "snapshot", "snapshot"}));
}

// The poll runs 100 times a second: while the chord is not held it asks for Ctrl alone.
TEST(HotKeys, APollWithoutTheChordAsksOnlyForCtrl) {
  class CountingKeys final : public KeyState {
   public:
    std::vector<int> asked;
    bool IsDown(int key) override {
      asked.push_back(key);
      // Alt and Insert count as down and Ctrl as up, so a poll that asked for Alt first, or went
      // on to the table, would show up in the list.
      return key == kKeyAlt || key == kInsert;
    }
  } keys;
  RunFlags flags;
  LoggingControls controls;
  RiderCommands commands(flags, controls);
  PollHotKeys(keys, commands);
  EXPECT_EQ(keys.asked, (std::vector<int>{kKeyControl}));
  // Called after the list has been compared, because it goes through IsDown too and can add to it.
  EXPECT_FALSE(HotKeyChordHeld(keys));
  EXPECT_TRUE(controls.log.empty());
}

TEST(RemoteCodes, SeventeenStartsEighteenStopsOthersDoNothing) {
  const struct {
    int code;
    Events actions;
  } kCases[] = {{17, {"start"}}, {18, {"stop"}}, {0, {}},  {1, {}},
                {16, {}},        {19, {}},       {31, {}}, {255, {}}};
  for (const auto& c : kCases) {
    RunFlags flags;
    // Set beforehand so that a code which cleared the hold would be noticed; a start code has to
    // leave it alone too.
    flags.pause_hold = true;
    LoggingControls controls;
    RiderCommands commands(flags, controls);
    commands.RemoteCode(c.code);
    EXPECT_EQ(controls.log, c.actions) << c.code;
    EXPECT_TRUE(flags.pause_hold) << c.code;
  }
}

// The window's part: start and stop go to the recording loop, snapshots are logged.
struct RemoteRig : LoopRig {
  class Controls final : public RiderControls {
   public:
    explicit Controls(RemoteRig& rig) : rig_(rig) {}
    void StartRecording() override {
      rig_.platform.Log("start");
      rig_.loop.Record();
    }
    void StopRecording() override {
      rig_.platform.Log("stop");
      rig_.loop.RequestStop();
    }
    void SaveSnapshot() override { rig_.platform.Log("snapshot"); }
    void ToggleLivePanel() override { rig_.platform.Log("live panel"); }

   private:
    RemoteRig& rig_;
  };
  HeldKeys keys;
  // Must stand before commands, which is built from it: members are initialised in the order of
  // declaration. It merely stores the reference to the rig, which is still being constructed here.
  Controls controls{*this};
  RiderCommands commands{flags, controls};

  RemoteRig() {
    reader.script = [](int) { return Valid(1, 0, 0, 40); };
  }
  // The window's polls run from inside the recording's message pumps.
  void PollAtEveryPump(std::function<void(RemoteRig&)> press) {
    // The handler captures this, so the rig must stay where it is. press runs first, which lets a
    // key it puts down act in the poll of the same pump.
    on_pump = [this, press](LoopRig&) {
      press(*this);
      PollHotKeys(keys, commands);
    };
  }
};

TEST(HotKeys, StartRunsTheRecordingInsideThePollAndTheKeysAfterItActWhenItEnds) {
  RemoteRig rig;
  rig.keys.held = {kKeyControl, kKeyAlt, kInsert};
  rig.PollAtEveryPump([](RemoteRig& r) {
    if (r.platform.passes == 2) r.keys.held = {kKeyControl, kKeyAlt, 'A'};  // Insert let go
    if (r.platform.passes == 4) r.keys.held = {kKeyControl, kKeyAlt, kEnd, 'P'};
  });
  PollHotKeys(rig.keys, rig.commands);
  // Insert, still held at the first pumps, starts nothing more; A acts at once (PAUSE from the
  // next valid pass); End stops after its pass; the outer poll then goes on with End and P.
  const Events starts = rig.Events("start");
  EXPECT_EQ(starts.front(), "#0 start");
  EXPECT_GT(starts.size(), 1u);
  EXPECT_EQ(rig.Events("redraw"), (Events{"#4 redraw"}));
  EXPECT_EQ(rig.Events("PAUSE").front(), "#3 PAUSE 30,0 61x9");
  EXPECT_EQ(rig.store->count, 4);
  // Nested polls can log a snapshot as well, so the position counts: this one stands after the
  // redraw, where the outer poll has gone on down the table.
  EXPECT_EQ(rig.log.back(), "#4 snapshot");
  EXPECT_FALSE(rig.flags.recording_active);
}

TEST(HotKeys, AfterANestedRecordingALetterTypedWithoutTheChordDoesNothing) {
  RemoteRig rig;
  rig.keys.held = {kKeyControl, kKeyAlt, kInsert};
  rig.PollAtEveryPump([](RemoteRig& r) {
    if (r.platform.passes == 2) r.keys.held = {kKeyControl, kKeyAlt, kEnd};
    // The outer poll saw the chord before the recording began and is still inside its start entry.
    // It has to ask for the chord again afterwards, or the bare A and P would switch the automatic
    // pause on and save a snapshot.
    if (!r.flags.recording_active) r.keys.held = {'A', 'P'};  // typing into the simulator
  });
  PollHotKeys(rig.keys, rig.commands);
  EXPECT_TRUE(rig.Events("snapshot").empty());
  EXPECT_FALSE(rig.flags.auto_pause);
}

TEST(HotKeys, ContinueEndsTheAutomaticPauseAndTheRecordingGoesOn) {
  RemoteRig rig;
  rig.window.auto_brakes = true;
  rig.reader.script = [](int pass) { return pass == 2 ? Valid(6, 0, 0, 40) : Valid(1, 0, 0, 40); };
  int hold_pumps = 0;
  rig.keys.held = {kKeyControl, kKeyAlt, kInsert};
  rig.PollAtEveryPump([&hold_pumps](RemoteRig& r) {
    r.keys.held = {};
    // The counter moves only while the hold is on. The first 20 pumps of the hold press nothing;
    // the 21st holds C, and the poll in that same pump ends the hold, so the count stays at 21.
    if (r.flags.pause_hold && ++hold_pumps > 20) r.keys.held = {kKeyControl, kKeyAlt, 'C'};
    if (r.platform.passes == 5) r.keys.held = {kKeyControl, kKeyAlt, kEnd};
  });
  PollHotKeys(rig.keys, rig.commands);
  // One P goes out when the hold begins and one when it ends; both carry #2 because no pass is
  // made during the hold.
  EXPECT_EQ(rig.Events("send P"), (Events{"#2 send P", "#2 send P"}));
  EXPECT_EQ(hold_pumps, 21);
  EXPECT_EQ(rig.store->count, 5);
}

TEST(RemoteCodes, StartCodeRunsTheRecordingAndAStopCodeFromANestedEventEndsIt) {
  RemoteRig rig;
  int pumps = 0;
  rig.on_pump = [&pumps](LoopRig& r) {
    auto& remote = static_cast<RemoteRig&>(r);
    ++pumps;
    if (pumps == 3) remote.commands.RemoteCode(17);  // ignored: one is running
    if (pumps == 9) remote.commands.RemoteCode(18);
  };
  rig.commands.RemoteCode(17);
  // The outer code and the one at pump 3 both reach StartRecording, but a single redraw shows that
  // the second started nothing. The outer call returns only after the stop code at pump 9, so
  // these checks see the finished recording.
  EXPECT_EQ(rig.Events("start").size(), 2u);
  EXPECT_EQ(rig.Events("stop").size(), 1u);
  EXPECT_EQ(rig.Events("redraw").size(), 1u);
  EXPECT_FALSE(rig.flags.recording_active);
}

}  // namespace
}  // namespace kestrova
