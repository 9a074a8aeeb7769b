#pragma once
// Watches for the hot keys' Ctrl and Alt on a thread of its own and asks the window to poll the
// hot keys while both are held. Under Wine a window timer costs the program and the window server
// several requests at every wake, a few per cent of a core at 100 wakes a second, even while the
// program holds a paused simulator and has nothing else to do. The watching thread only sleeps and
// reads the key state, which the system keeps at hand, so the window wakes only when the rider
// reaches for a hot key; its polls then come at the interval the timer would have given.

#include <atomic>

#include "recording/key_state_win32.h"
#include "win32/win32_api.h"

namespace kestrova {

class HotKeyWatch {
 public:
  // Starts watching: every `interval_ms`, while Ctrl and Alt are held, `message` is posted to
  // `window`, one at a time (the next only after PollTaken).
  HotKeyWatch(HWND window, UINT message, DWORD interval_ms);
  // Stops the thread and waits for it: it posts nothing after this.
  ~HotKeyWatch();
  HotKeyWatch(const HotKeyWatch&) = delete;
  HotKeyWatch& operator=(const HotKeyWatch&) = delete;

  // False when the system gave no thread: the window must poll from a timer instead.
  bool running() const { return thread_ != nullptr; }
  // The window has taken the posted message, before it polls.
  void PollTaken() { posted_.store(false); }

 private:
  static DWORD WINAPI ThreadMain(LPVOID watch);
  void Watch();

  HWND window_;
  UINT message_;
  DWORD interval_ms_;
  AsyncKeyState keys_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> posted_{false};
  HANDLE thread_ = nullptr;
};

}  // namespace kestrova
