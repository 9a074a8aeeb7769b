// The handle owners of the window code: each handle is freed once, moves carry it, and a
// selected GDI object is put back (Windows build only).

#ifdef _WIN32
#include "win32/win32_handles.h"

#include <gtest/gtest.h>

#include <thread>

#include "win32/com_apartment.h"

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

// Each case runs on a thread of its own, so that the test program's thread keeps no apartment.
template <typename Body>
void OnFreshThread(Body body) {
  std::thread(body).join();
}

TEST(ComApartment, JoinsASingleThreadedApartmentAndLeavesIt) {
  OnFreshThread([] {
    {
      const ComApartment apartment;
      EXPECT_TRUE(apartment.joined());
      // Asking for the multithreaded kind now fails: the thread is in a single-threaded one.
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Left: the thread may join any apartment again.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(again, S_OK);
    if (SUCCEEDED(again)) CoUninitialize();
  });
}

TEST(ComApartment, LeavesAnotherKindOfApartmentAlone) {
  OnFreshThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const ComApartment apartment;
      EXPECT_FALSE(apartment.joined());
    }
    // The thread's own membership is untouched: joining again is counted, not new.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) CoUninitialize();
    CoUninitialize();
  });
}

}  // namespace
}  // namespace kestrova::win32
#endif
