#include "recording/hot_key_watch_win32.h"

namespace kestrova {

HotKeyWatch::HotKeyWatch(HWND window, UINT message, DWORD interval_ms)
    : window_(window), message_(message), interval_ms_(interval_ms) {
  thread_ = CreateThread(nullptr, 0, &HotKeyWatch::ThreadMain, this, 0, nullptr);
}

HotKeyWatch::~HotKeyWatch() {
  if (thread_ == nullptr) return;
  stopping_.store(true);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
}

DWORD WINAPI HotKeyWatch::ThreadMain(LPVOID watch) {
  static_cast<HotKeyWatch*>(watch)->Watch();
  return 0;
}

void HotKeyWatch::Watch() {
  // A plain sleep: under Wine, unlike a wait on an object, it asks nothing of the window server.
  while (!stopping_.load()) {
    Sleep(interval_ms_);
    if (stopping_.load() || !HotKeyChordHeld(keys_) || posted_.exchange(true)) continue;
    if (!PostMessageW(window_, message_, 0, 0)) posted_.store(false);
  }
}

}  // namespace kestrova
