// The handle owners of the window code: each handle is freed once, moves carry it, and a
// selected GDI object is put back (Windows build only).

#ifdef _WIN32
#include "win32/win32_handles.h"

#include <gtest/gtest.h>

namespace kestrova::win32 {
namespace {

// GetHandleInformation fails on a closed handle, so its result tells open from closed. Check right
// after the close: Windows may give the same value to a handle created later.
bool HandleIsOpen(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != FALSE;
}

TEST(UniqueHandle, ClosesOnceAndMovesOwnership) {
  HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  {
    UniqueKernelHandle first(raw);
    UniqueKernelHandle second(std::move(first));
    // A moved-from owner must be empty, or both destructors would close the same handle.
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);
    UniqueKernelHandle third;
    third = std::move(second);
    EXPECT_FALSE(second);
    // Two moves have closed nothing; the handle goes when `third` leaves this block.
    EXPECT_TRUE(HandleIsOpen(raw));
  }
  EXPECT_FALSE(HandleIsOpen(raw));
}

TEST(UniqueHandle, ResetClosesTheOldHandleAndReleaseGivesItUp) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  UniqueKernelHandle owner(a);
  owner.reset(b);
  EXPECT_FALSE(HandleIsOpen(a));
  HANDLE given_up = owner.release();
  EXPECT_EQ(given_up, b);
  EXPECT_FALSE(owner);
  EXPECT_TRUE(HandleIsOpen(b));
  // After release() no owner will close b, so the test has to do it.
  CloseHandle(b);
}

TEST(UniqueHandle, FileOwnerTreatsInvalidHandleValueAsEmpty) {
  // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, so a plain null check
  // would take it for an open file.
  UniqueFile missing(CreateFileA("Z:\\no\\such\\folder\\file.ksv", GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(missing);
}

TEST(SelectedObject, PutsThePreviousObjectBack) {
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  UniqueBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
  HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_BRUSH);
  {
    // The inner block ends the selection while the brush and the DC are still alive.
    SelectedObject selected(dc.get(), brush.get());
    EXPECT_TRUE(selected.ok());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brush.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), before);
}

TEST(WindowDc, KeepsTheWindowItWasTakenFrom) {
  HWND window =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  WindowDc dc = WindowDc::Whole(window);
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc.window(), window);
  WindowDc moved(std::move(dc));
  EXPECT_FALSE(dc);
  EXPECT_EQ(moved.window(), window);
  // The DC is given up before its window is destroyed.
  moved.reset();
  EXPECT_FALSE(moved);
  DestroyWindow(window);
}

}  // namespace
}  // namespace kestrova::win32
#endif
