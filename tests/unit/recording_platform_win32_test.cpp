// The Win32 recording platform with windows that are no simulator: none, minimised, too small,
// closed mid-pass, Kestrova's own; the surface kept across passes while the window in front stays;
// the message pump, its waits and WM_QUIT; the character messages (Windows build only).

#ifdef _WIN32
#include "recording/recording_platform_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "win32/offscreen_bitmap.h"

namespace kestrova {
namespace {

struct CharSeen {
  WPARAM code;
  LPARAM key_data;
};
std::vector<CharSeen> g_chars;

LRESULT CALLBACK RecordChars(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR) g_chars.push_back({wparam, lparam});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Only windows that are captured need to be shown: under Wine without a window manager, each
// shown window takes seconds to go away.
HWND MakeWindow(int width, int height, HWND owner = nullptr, bool shown = true, int left = 0) {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordChars;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KestrovaTestTarget";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    return RegisterClassA(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExA(0, "KestrovaTestTarget", "target", WS_POPUP | (shown ? WS_VISIBLE : 0),
                         left, 0, width, height, owner, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strip_dc_.reset(CreateCompatibleDC(nullptr));
    strip_bitmap_.reset(
        CreateCompatibleBitmap(win32::WindowDc::Client(nullptr).get(), kStripWidth, kStripHeight));
    selected_.emplace(strip_dc_.get(), strip_bitmap_.get());
    own_ = MakeWindow(850, 645, nullptr, false);
    surfaces_.strip_dc = strip_dc_.get();
    surfaces_.strip = CaptureStrip{fake_pixels_, 3 * kStripWidth};
    surfaces_.own_window = own_;
  }
  void TearDown() override { DestroyWindow(own_); }
  win32::UniqueBitmap strip_bitmap_;
  win32::UniqueMemoryDc strip_dc_;
  std::optional<win32::SelectedObject> selected_;  // the bitmap stays selected until the DC goes
  HWND own_ = nullptr;
  std::uint8_t fake_pixels_[3 * kStripWidth * kStripHeight] = {};
  RecordingPlatformWin32::Surfaces surfaces_;
  RunFlags flags_;
};

TEST_F(PlatformTest, WindowsThatCannotBeReadGiveNoSurfaceAndAnUnreadableStrip) {
  HWND minimised = MakeWindow(640, 480);
  ShowWindow(minimised, SW_MINIMIZE);
  HWND tiny = MakeWindow(639, 480, nullptr, false);
  HWND flat = MakeWindow(640, 9, nullptr, false);
  HWND owned_dialog = MakeWindow(640, 480, own_, false);
  HWND gone = MakeWindow(640, 480, nullptr, false);
  DestroyWindow(gone);
  struct Case {
    const char* what;
    HWND window;
  };
  const Case cases[] = {{"no window", nullptr},      {"minimised", minimised},
                        {"narrower than 640", tiny}, {"lower than 10", flat},
                        {"Kestrova's own", own_},    {"owned by Kestrova", owned_dialog},
                        {"destroyed", gone}};
  RecordingPlatformWin32 platform(surfaces_, flags_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform.TakeSurface(reinterpret_cast<WindowHandle>(c.window)), SurfaceTaken::kNone);
    platform.CopyStrip();
    EXPECT_EQ(StripPixel(platform.Strip(), 0, 0), kOutsideStrip);
    // Painting and text without a surface do nothing and do not fail.
    platform.PaintIndicator(Indicator::kRec, 0, 0, 19, 9);
    platform.PaintText(0, 0, "calibrating");
    platform.ReleaseSurface();
  }
  for (HWND w : {minimised, tiny, flat, owned_dialog}) DestroyWindow(w);
}

TEST_F(PlatformTest, ASimulatorSizedWindowIsReadIntoTheStrip) {
  HWND target = MakeWindow(640, 480);
  RecordingPlatformWin32 platform(surfaces_, flags_);
  ASSERT_EQ(platform.TakeSurface(reinterpret_cast<WindowHandle>(target)), SurfaceTaken::kNew);
  platform.CopyStrip();
  EXPECT_EQ(platform.Strip().top_row, fake_pixels_);
  platform.ReleaseSurface();
  DestroyWindow(target);
}

// The round trip of a pass on a real window: the REC block painted into it, then the strip copied
// out of it into a DIB section that the decoder reads in place.
TEST_F(PlatformTest, PaintedIndicatorIsCapturedFromTheWindow) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  win32::OffscreenBitmap strip(kStripWidth, kStripHeight);
  win32::OffscreenBitmap rec_picture(20, 10);
  win32::UniqueBrush red(CreateSolidBrush(kRed));
  RECT picture{0, 0, 20, 10};
  FillRect(rec_picture.dc(), &picture, red.get());
  surfaces_.strip_dc = strip.dc();
  surfaces_.strip = strip.TopDownView();
  surfaces_.indicator_dcs[0] = rec_picture.dc();
  HWND target = MakeWindow(640, 480);
  UpdateWindow(target);  // its black background is painted before the capture

  RecordingPlatformWin32 platform(surfaces_, flags_);
  ASSERT_EQ(platform.TakeSurface(reinterpret_cast<WindowHandle>(target)), SurfaceTaken::kNew);
  platform.PaintIndicator(Indicator::kRec, 0, 0, 19, 9);
  platform.CopyStrip();
  const CaptureStrip captured = platform.Strip();
  EXPECT_EQ(StripPixel(captured, 0, 0), kRed);
  EXPECT_EQ(StripPixel(captured, 18, 8), kRed);
  EXPECT_EQ(StripPixel(captured, 19, 0), 0u) << "the block is 19 wide";
  EXPECT_EQ(StripPixel(captured, 0, 9), 0u) << "and 9 high";
  EXPECT_EQ(StripPixel(captured, 639, 9), 0u);
  platform.ReleaseSurface();
  DestroyWindow(target);
}

// A surface is kept from pass to pass while the same window stays in front: the strip always
// comes from the window in front, whichever it is now, and never from one minimised since.
TEST_F(PlatformTest, TheStripComesFromTheWindowInFrontAsItChanges) {
  win32::OffscreenBitmap strip(kStripWidth, kStripHeight);
  surfaces_.strip_dc = strip.dc();
  surfaces_.strip = strip.TopDownView();
  HWND black = MakeWindow(640, 480);
  HWND blue = MakeWindow(640, 480, nullptr, true, 640);  // beside it: both can be read
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  win32::UniqueBrush brush(CreateSolidBrush(kBlue));
  RecordingPlatformWin32 platform(surfaces_, flags_);
  // What a pass reading `window` takes, and the pixel it reads.
  using Read = std::pair<SurfaceTaken, std::uint32_t>;
  auto read = [&](HWND window) {
    const SurfaceTaken taken = platform.TakeSurface(reinterpret_cast<WindowHandle>(window));
    platform.CopyStrip();
    return Read{taken, StripPixel(platform.Strip(), 5, 5)};
  };
  UpdateWindow(black);
  RECT whole{0, 0, 640, 480};
  FillRect(win32::WindowDc::Whole(blue).get(), &whole, brush.get());

  EXPECT_EQ(read(black), Read(SurfaceTaken::kNew, 0u));
  EXPECT_EQ(read(black), Read(SurfaceTaken::kKept, 0u)) << "kept for the next pass";
  EXPECT_EQ(read(blue), Read(SurfaceTaken::kNew, kBlue)) << "another window in front";
  EXPECT_EQ(read(black), Read(SurfaceTaken::kNew, 0u)) << "and back";
  ShowWindow(black, SW_MINIMIZE);
  EXPECT_EQ(read(black), Read(SurfaceTaken::kNone, kOutsideStrip)) << "minimised while it was kept";
  platform.ReleaseSurface();
  DestroyWindow(black);
  DestroyWindow(blue);
}

// A wait ends for a message however it comes: posted, already seen by a pump that left it in the
// queue, or a timer; without one it lasts its timeout. The bounds are far from the times involved.
TEST_F(PlatformTest, WaitsEndWhenAMessageComes) {
  HWND target = MakeWindow(640, 480, nullptr, false);
  RecordingPlatformWin32 platform(surfaces_, flags_);
  bool message = false;
  auto waited_ms = [&](std::uint32_t timeout_ms) {
    const DWORD start = GetTickCount();
    message = platform.WaitForMessages(timeout_ms);
    return GetTickCount() - start;
  };
  PostMessageA(target, WM_CHAR, 'x', 1);
  EXPECT_LT(waited_ms(20000), 5000u) << "posted";
  EXPECT_TRUE(message);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_LT(waited_ms(20000), 5000u) << "seen and left in the queue";
  EXPECT_TRUE(message);
  platform.PumpMessages();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
  EXPECT_LT(waited_ms(kWaitForever), 5000u) << "a timer";
  EXPECT_TRUE(message);
  KillTimer(nullptr, timer);
  platform.PumpMessages();
  EXPECT_GE(waited_ms(100), 90u) << "nothing comes";
  EXPECT_FALSE(message);
  DestroyWindow(target);
}

TEST_F(PlatformTest, WindowClosedBetweenCaptureAndPaintIsHarmless) {
  HWND target = MakeWindow(640, 480);
  RecordingPlatformWin32 platform(surfaces_, flags_);
  ASSERT_EQ(platform.TakeSurface(reinterpret_cast<WindowHandle>(target)), SurfaceTaken::kNew);
  platform.CopyStrip();
  DestroyWindow(target);
  platform.PaintIndicator(Indicator::kPause, 30, 0, 61, 9);
  platform.PaintText(5, 5, "text");
  platform.SendChar(reinterpret_cast<WindowHandle>(target), 'P');
  platform.ReleaseSurface();
  EXPECT_EQ(platform.TakeSurface(reinterpret_cast<WindowHandle>(target)), SurfaceTaken::kNone);
}

TEST_F(PlatformTest, CharactersArriveWithTheirKeyData) {
  HWND target = MakeWindow(640, 480, nullptr, false);
  RecordingPlatformWin32 platform(surfaces_, flags_);
  g_chars.clear();
  platform.SendChar(reinterpret_cast<WindowHandle>(target), 'P');
  platform.SendChar(reinterpret_cast<WindowHandle>(target), 'C');
  ASSERT_EQ(g_chars.size(), 2u);
  EXPECT_EQ(g_chars[0].code, static_cast<WPARAM>('P'));
  EXPECT_EQ(g_chars[1].code, static_cast<WPARAM>('C'));
  EXPECT_EQ(g_chars[0].key_data, 0x00190001);
  EXPECT_EQ(g_chars[1].key_data, 0x00190001);
  DestroyWindow(target);
}

TEST_F(PlatformTest, QuitEndsTheRecordingAndStaysForTheOuterLoop) {
  RecordingPlatformWin32 platform(surfaces_, flags_);
  flags_.recording_active = true;
  flags_.pause_hold = true;
  PostQuitMessage(7);
  platform.PumpMessages();
  EXPECT_TRUE(platform.quit_seen());
  EXPECT_FALSE(flags_.recording_active);
  EXPECT_FALSE(flags_.pause_hold);
  // Another pump still returns; the outer loop then gets the quit with its code.
  platform.PumpMessages();
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(PlatformTest, PumpDispatchesPendingMessages) {
  HWND target = MakeWindow(640, 480, nullptr, false);
  RecordingPlatformWin32 platform(surfaces_, flags_);
  g_chars.clear();
  PostMessageA(target, WM_CHAR, 'x', 1);
  platform.PumpMessages();
  ASSERT_EQ(g_chars.size(), 1u);
  EXPECT_EQ(g_chars[0].code, static_cast<WPARAM>('x'));
  DestroyWindow(target);
}

}  // namespace
}  // namespace kestrova
#endif
