#include "recording/recording_platform_win32.h"

#include <string>

#include "win32/dialog_keys.h"

namespace kestrova {

RecordingPlatformWin32::RecordingPlatformWin32(const Surfaces& surfaces, RunFlags& flags)
    : surfaces_(surfaces), flags_(flags) {}

RecordingPlatformWin32::~RecordingPlatformWin32() {
  ReleaseSurface();
}

void RecordingPlatformWin32::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The outer message loop must still see it once the recording has ended.
      quit_seen_ = true;
      flags_.recording_active = false;
      flags_.pause_hold = false;
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (win32::HandleDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

WindowHandle RecordingPlatformWin32::ForegroundWindow() {
  return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

// Every call here asks the window server, once a pass: the checks are as few as do the job. A
// handle that is no window has no rectangle, and a minimised window keeps only a small icon's
// rectangle, smaller than the strip.
bool IsReadableTarget(HWND window, HWND own_window) {
  if (window == nullptr || window == own_window) return false;
  RECT bounds{};
  if (!GetWindowRect(window, &bounds)) return false;
  if (bounds.right - bounds.left < kStripWidth || bounds.bottom - bounds.top < kStripHeight) {
    return false;
  }
  return own_window == nullptr || GetAncestor(window, GA_ROOTOWNER) != own_window;
}

bool RecordingPlatformWin32::TakeSurface(WindowHandle window) {
  ReleaseSurface();
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (!IsReadableTarget(hwnd, surfaces_.own_window)) return false;
  target_dc_ = GetWindowDC(hwnd);
  if (target_dc_ == nullptr) return false;
  target_window_ = hwnd;
  return true;
}

void RecordingPlatformWin32::ReleaseSurface() {
  if (target_dc_ != nullptr) ReleaseDC(target_window_, target_dc_);
  target_dc_ = nullptr;
  target_window_ = nullptr;
}

void RecordingPlatformWin32::CopyStrip() {
  strip_valid_ = target_dc_ != nullptr && BitBlt(surfaces_.strip_dc, 0, 0, kStripWidth,
                                                 kStripHeight, target_dc_, 0, 0, SRCCOPY) != FALSE;
  // The decoder reads the DIB memory directly: GDI must have finished writing it.
  GdiFlush();
}

CaptureStrip RecordingPlatformWin32::Strip() {
  // Without a fresh copy the strip reads as outside everywhere, so nothing stale is decoded.
  return strip_valid_ ? surfaces_.strip : CaptureStrip{};
}

void RecordingPlatformWin32::PaintIndicator(Indicator which, int x, int y, int w, int h) {
  HDC source = surfaces_.indicator_dcs[static_cast<std::size_t>(which)];
  // A window closed since the capture leaves a surface that GDI no longer draws on: harmless.
  if (target_dc_ == nullptr || source == nullptr) return;
  BitBlt(target_dc_, x, y, w, h, source, 0, 0, SRCCOPY);
}

void RecordingPlatformWin32::DrawText(int x, int y, std::string_view text) {
  if (target_dc_ == nullptr) return;
  TextOutA(target_dc_, x, y, text.data(), static_cast<int>(text.size()));
}

void RecordingPlatformWin32::SendChar(WindowHandle window, char code, std::uint32_t key_data) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  SendMessageA(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(code)),
               static_cast<LPARAM>(key_data));
}

std::uint32_t RecordingPlatformWin32::TickCount() {
  return GetTickCount();
}

void RecordingPlatformWin32::RepaintAll() {
  InvalidateRect(nullptr, nullptr, FALSE);
}

}  // namespace kestrova
