#include "recording/recording_platform_win32.h"

#include <timeapi.h>

#include "win32/dialog_keys.h"
#include "win32/wide_text.h"

namespace kestrova {
namespace {

// WM_CHAR key data of the characters sent to the simulator: repeat count 1, scan code 0x19.
constexpr LPARAM kCharKeyData = 0x00190001;
constexpr UINT kFinestTimerMs = 1;
// A kept surface is taken afresh this often, about once a second, so that a window put over the
// one in front changes what is read (a surface's visible region may not follow other programs'
// windows until it is taken again).
constexpr int kPassesPerSurface = 64;

// A minimised window keeps only a small icon's rectangle, smaller than the strip; a handle that
// is no window has no rectangle at all.
bool HoldsTheStrip(const RECT& bounds) {
  return bounds.right - bounds.left >= kStripWidth && bounds.bottom - bounds.top >= kStripHeight;
}

RECT BoundsOf(HWND window) {
  RECT bounds{};
  if (!GetWindowRect(window, &bounds)) return RECT{};
  return bounds;
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

RecordingPlatformWin32::RecordingPlatformWin32(const Surfaces& surfaces, RunFlags& flags)
    : surfaces_(surfaces), flags_(flags) {}

RecordingPlatformWin32::~RecordingPlatformWin32() {
  RestoreTimerResolution();
}

void RecordingPlatformWin32::PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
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
    DispatchMessageW(&msg);
  }
}

bool RecordingPlatformWin32::WaitForMessages(std::uint32_t timeout_ms) {
  return clock_.WaitForMessages(timeout_ms);
}

void RecordingPlatformWin32::RaiseTimerResolution() {
  if (!resolution_raised_) resolution_raised_ = timeBeginPeriod(kFinestTimerMs) == TIMERR_NOERROR;
  clock_.Detect();
}

void RecordingPlatformWin32::RestoreTimerResolution() {
  if (resolution_raised_) timeEndPeriod(kFinestTimerMs);
  resolution_raised_ = false;
}

WindowHandle RecordingPlatformWin32::ForegroundWindow() {
  return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

bool IsReadableTarget(HWND window, HWND own_window) {
  if (window == nullptr || window == own_window || !HoldsTheStrip(BoundsOf(window))) return false;
  return own_window == nullptr || GetAncestor(window, GA_ROOTOWNER) != own_window;
}

// Taking a window's surface costs more than the rest of a pass, so the surface of the window in
// front is kept while it stays there, where it was (its rectangle is looked at on every pass: it
// may have been moved or minimised), and for at most kPassesPerSurface passes.
SurfaceTaken RecordingPlatformWin32::TakeSurface(WindowHandle window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (target_ && target_.window() == hwnd && ++passes_on_target_ < kPassesPerSurface &&
      BoundsOf(hwnd) == target_bounds_) {
    return SurfaceTaken::kKept;
  }
  ReleaseSurface();
  if (!IsReadableTarget(hwnd, surfaces_.own_window)) return SurfaceTaken::kNone;
  target_ = win32::WindowDc::Whole(hwnd);
  target_bounds_ = BoundsOf(hwnd);
  passes_on_target_ = 0;
  return target_ ? SurfaceTaken::kNew : SurfaceTaken::kNone;
}

void RecordingPlatformWin32::ReleaseSurface() {
  target_.reset();
}

void RecordingPlatformWin32::CopyStrip() {
  strip_valid_ = target_ && BitBlt(surfaces_.strip_dc, 0, 0, kStripWidth, kStripHeight,
                                   target_.get(), 0, 0, SRCCOPY) != FALSE;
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
  if (!target_ || source == nullptr) return;
  BitBlt(target_.get(), x, y, w, h, source, 0, 0, SRCCOPY);
}

void RecordingPlatformWin32::PaintText(int x, int y, std::string_view text) {
  if (!target_) return;
  win32::TextOutUtf8(target_.get(), x, y, text);
}

void RecordingPlatformWin32::SendChar(WindowHandle window, char code) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(code)), kCharKeyData);
}

std::uint32_t RecordingPlatformWin32::TickCount() {
  return clock_.Now();
}

void RecordingPlatformWin32::RepaintAll() {
  InvalidateRect(nullptr, nullptr, FALSE);
}

}  // namespace kestrova
