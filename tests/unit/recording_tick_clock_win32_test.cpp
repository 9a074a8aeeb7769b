// The recording's clock on Windows and under Wine: where the tick count is the performance
// counter's millisecond (Wine), the clock reads the counter and a wait ends at the millisecond it
// aims at, never before it, and at once for a message (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdint>

#include "win32/win32_api.h"
// After the Windows header, which it needs.
#include <timeapi.h>

#include "recording/tick_clock_win32.h"

namespace kestrova {
namespace {

class TickClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timeBeginPeriod(1);
    clock_.Detect();
    if (!clock_.reads_counter()) {
      GTEST_SKIP() << "the tick count here is not the performance counter's millisecond";
    }
  }
  void TearDown() override { timeEndPeriod(1); }

  static void DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  TickClockWin32 clock_;
};

TEST_F(TickClockTest, MessagesWaitingInTheQueueDoNotHideTheClock) {
  PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  clock_.Detect();
  EXPECT_TRUE(clock_.reads_counter());
  DrainMessages();
}

TEST_F(TickClockTest, AWaitEndsNoEarlierThanItsMillisecondOrAtOnceForAMessage) {
  DrainMessages();
  for (const std::uint32_t timeout_ms : {1u, 2u, 3u, 16u, 40u}) {
    const std::uint32_t start = clock_.Now();
    EXPECT_FALSE(clock_.WaitForMessages(timeout_ms)) << timeout_ms;
    EXPECT_GE(clock_.Now() - start, timeout_ms);
  }
  PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  const std::uint32_t start = clock_.Now();
  EXPECT_TRUE(clock_.WaitForMessages(20000));
  EXPECT_LT(clock_.Now() - start, 5000u);
  DrainMessages();
}

}  // namespace
}  // namespace kestrova
#endif  // _WIN32
