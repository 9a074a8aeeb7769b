// ColorButtonControl and DrawnButton faces, painted into a memory bitmap of the button's size, and
// the speed button's click that leaves the focus where it was (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <memory>

#include "ui/flat_button.h"
#include "win32/offscreen_bitmap.h"

namespace kestrova::ui {
namespace {

constexpr RECT kButton{0, 0, 25, 21};

// Whether every pixel of `area` in `dc` has `colour`.
bool AreaHas(HDC dc, RECT area, COLORREF colour) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (GetPixel(dc, x, y) != colour) return false;
    }
  }
  return true;
}

TEST(ColorButtonControl, NewButtonIsRed) {
  EXPECT_EQ(ColorButtonControl{}.Color(), 0x0000FFu);
}

TEST(ColorButtonControl, SwatchIsInsetFourPixelsUpAndDown) {
  const COLORREF teal = 0x808000;
  for (bool pressed : {false, true}) {
    win32::OffscreenBitmap face(25, 21);
    ColorButtonControl button;
    button.SetColor(teal);
    button.Paint(face.dc(), kButton, pressed);
    // 17 x 13 at 4,4 in both states; the ring around it is the button's face, not the colour.
    EXPECT_TRUE(AreaHas(face.dc(), RECT{4, 4, 21, 17}, teal)) << pressed;
    for (POINT outside : {POINT{3, 4}, POINT{21, 16}, POINT{4, 3}, POINT{20, 17}, POINT{0, 0}}) {
      EXPECT_NE(GetPixel(face.dc(), outside.x, outside.y), teal)
          << pressed << " at " << outside.x << "," << outside.y;
    }
  }
}

class ButtonHost : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND parent_ = nullptr;
};

TEST_F(ButtonHost, SettingTheSameColourRepaints) {
  ColorButtonControl button;
  ASSERT_TRUE(button.Create(parent_, 7, 10, 10, 25, 21, ""));
  EXPECT_EQ(FlatButton::FromHwnd(button.hwnd()), &button);
  button.SetColor(0x00FFFF);
  UpdateWindow(button.hwnd());
  ValidateRect(button.hwnd(), nullptr);
  RECT dirty{};
  ASSERT_FALSE(GetUpdateRect(button.hwnd(), &dirty, FALSE));
  button.SetColor(0x00FFFF);
  EXPECT_TRUE(GetUpdateRect(button.hwnd(), &dirty, FALSE));
}

// The window may die first (its parent destroyed): the button then forgets it, and its
// destructor touches no dead handle; a button that outlives nothing leads nowhere once gone.
TEST_F(ButtonHost, ButtonForgetsAWindowThatDiedBeforeIt) {
  auto button = std::make_unique<ColorButtonControl>();
  ASSERT_TRUE(button->Create(parent_, 7, 10, 10, 25, 21, ""));
  HWND window = button->hwnd();
  DestroyWindow(window);
  EXPECT_EQ(button->hwnd(), nullptr);
  EXPECT_EQ(FlatButton::FromHwnd(window), nullptr);
  button->SetColor(0x00FF00);  // no window to repaint, and no call on a dead handle
  button.reset();

  auto second = std::make_unique<ColorButtonControl>();
  ASSERT_TRUE(second->Create(parent_, 8, 40, 10, 25, 21, ""));
  HWND alive = second->hwnd();
  second.reset();
  EXPECT_TRUE(IsWindow(alive));
  EXPECT_EQ(FlatButton::FromHwnd(alive), nullptr);
}

TEST_F(ButtonHost, ClickKeepsTheFocusOnTheControlThatHadIt) {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 100, 10, 50, 20, parent_,
                              nullptr, nullptr, nullptr);
  ColorButtonControl button;
  ASSERT_TRUE(button.Create(parent_, 7, 10, 10, 25, 21, ""));
  SetFocus(edit);
  if (GetFocus() != edit) GTEST_SKIP() << "no focus without an active desktop";
  SendMessageA(button.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(button.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetFocus(), edit);
}

TEST(DrawnButton, FaceAndHandlerByPaintsFace) {
  const COLORREF handler_colour = RGB(1, 200, 3);
  struct Case {
    bool paints_face;
    bool with_handler;
    bool frame_drawn;   // the corner shows the speed-button frame
    bool centre_drawn;  // the handler's mark is in the middle
  };
  const Case cases[] = {{true, false, true, false},
                        {false, false, false, false},
                        {true, true, true, true},
                        {false, true, false, true}};
  for (const Case& c : cases) {
    win32::OffscreenBitmap face(25, 21);
    DrawnButton button;
    button.paints_face = c.paints_face;
    RECT seen{};
    if (c.with_handler) {
      button.on_draw = [&](DrawnButton& sender, HDC canvas, const RECT& area) {
        EXPECT_EQ(&sender, &button);
        seen = area;
        RECT mark{10, 8, 14, 12};
        HBRUSH brush = CreateSolidBrush(handler_colour);
        FillRect(canvas, &mark, brush);
        DeleteObject(brush);
      };
    }
    button.Paint(face.dc(), kButton, false);
    const COLORREF face_colour = GetSysColor(COLOR_BTNFACE);
    SCOPED_TRACE(testing::Message() << c.paints_face << c.with_handler);
    // The bottom-right corner of a raised frame is the dark shadow, never the face.
    EXPECT_EQ(GetPixel(face.dc(), 24, 20) != face_colour, c.frame_drawn);
    EXPECT_EQ(GetPixel(face.dc(), 12, 10) == handler_colour, c.centre_drawn);
    if (!c.paints_face && !c.with_handler) {
      EXPECT_TRUE(AreaHas(face.dc(), kButton, face_colour));  // only the parent's background
    }
    if (c.with_handler) {
      EXPECT_TRUE(EqualRect(&seen, &kButton));
    }
  }
}

}  // namespace
}  // namespace kestrova::ui
#endif
