// The window's system controls as typed objects (Windows build only): each is an object of its
// row's kind on its own window, which leads back to it; an id asked for as another kind gives a
// control of no window; a control takes its window down with it, and a notification about its
// window reaches its own event.

#ifdef _WIN32
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "ui/control_builder.h"
#include "ui_main_window_fixture.h"
#include "win32/controls.h"

namespace kestrova::ui {
namespace {

// No typed control is made on a handle: only the builder makes them, on a window of their kind.
static_assert(!std::is_constructible_v<win32::TrackBar, HWND>);
static_assert(!std::is_constructible_v<win32::CheckBox, HWND>);
static_assert(!std::is_constructible_v<win32::UpDown, HWND>);

class TypedControlsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    CreateForm();
  }
};

TEST_F(TypedControlsTest, EachSystemControlIsAnObjectOfItsRowsKindOnItsOwnWindow) {
  using View = std::function<HWND(const MainWindow&, int)>;
  const struct {
    ControlKind kind;
    View view;
  } kinds[] = {
      {ControlKind::kTrackBar,
       [](auto& f, int id) { return f.template ControlOf<win32::TrackBar>(id).hwnd(); }},
      {ControlKind::kCheckBox,
       [](auto& f, int id) { return f.template ControlOf<win32::CheckBox>(id).hwnd(); }},
      {ControlKind::kRadioButton,
       [](auto& f, int id) { return f.template ControlOf<win32::RadioButton>(id).hwnd(); }},
      {ControlKind::kUpDown,
       [](auto& f, int id) { return f.template ControlOf<win32::UpDown>(id).hwnd(); }},
      {ControlKind::kEdit,
       [](auto& f, int id) { return f.template ControlOf<win32::Edit>(id).hwnd(); }},
      {ControlKind::kLabel,
       [](auto& f, int id) { return f.template ControlOf<win32::Label>(id).hwnd(); }},
      {ControlKind::kListBox,
       [](auto& f, int id) { return f.template ControlOf<win32::CountedListBox>(id).hwnd(); }},
      {ControlKind::kButton,
       [](auto& f, int id) { return f.template ControlOf<win32::PushButton>(id).hwnd(); }},
  };
  for (const ControlRow& row : ControlTable()) {
    SCOPED_TRACE(row.id);
    for (const auto& kind : kinds) {
      const bool same_kind = kind.kind == row.kind || (kind.kind == ControlKind::kButton &&
                                                       row.kind == ControlKind::kOkButton);
      const HWND seen = kind.view(*form_, row.id);
      if (same_kind) {
        EXPECT_EQ(seen, C(row.id));
        EXPECT_NE(seen, nullptr);
      } else {
        EXPECT_EQ(seen, nullptr) << "asked as another kind";
      }
    }
    // Every window of the table leads back to its object.
    if (!Windowless(row.kind)) {
      EXPECT_NE(win32::WindowObject::ObjectOf<win32::WindowObject>(C(row.id)), nullptr);
    }
  }
}

TEST_F(TypedControlsTest, AControlOfAnotherKindsIdDoesNothing) {
  auto& not_a_bar = form_->ControlOf<win32::TrackBar>(kStartButton);
  not_a_bar.SetPosition(5);
  EXPECT_EQ(not_a_bar.Position(), 0);
  auto& not_a_box = form_->ControlOf<win32::CheckBox>(kTimeScaleBar);
  not_a_box.SetChecked(true);
  EXPECT_FALSE(not_a_box.Checked());
  EXPECT_FALSE(form_->ControlOf<win32::UpDown>(kSaveButton).Position().has_value());
}

TEST_F(TypedControlsTest, ANotificationReachesTheControlsOwnEventOnlyWhenItIsAChange) {
  auto& box = form_->ControlOf<win32::CheckBox>(kAbsLateralBox);
  auto& bar = form_->ControlOf<win32::TrackBar>(kYPositionBar);
  int box_events = 0, bar_events = 0;
  box.on_event = [&] { ++box_events; };
  bar.on_event = [&] { ++bar_events; };
  SendMessageW(C(kAbsLateralBox), BM_CLICK, 0, 0);
  EXPECT_EQ(box_events, 1);
  const auto scroll = [&] {
    SendMessageW(form_->hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                 reinterpret_cast<LPARAM>(C(kYPositionBar)));
  };
  scroll();  // at the position it started at: no change
  EXPECT_EQ(bar_events, 0);
  SendMessageW(C(kYPositionBar), TBM_SETPOS, TRUE, bar.Position() - 10);
  scroll();
  scroll();  // the end of a drag repeats the last position
  EXPECT_EQ(bar_events, 1);
  EXPECT_EQ(box_events, 1) << "the box's event is its own";
}

TEST(TypedControls, AControlTakesItsWindowDownWithIt) {
  InitWindowControls();
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  ControlRow row;
  row.id = kStartButton;
  row.kind = ControlKind::kButton;
  row.place = {0, 0, 50, 20};
  row.caption = "Start";
  HWND button = nullptr;
  {
    ControlBuilder builder;
    ASSERT_TRUE(builder.Build(parent, std::span<const ControlRow>(&row, 1),
                              [](const ControlRow&, HWND) -> HWND { return nullptr; }));
    button = builder.Control(kStartButton);
    ASSERT_TRUE(IsWindow(button));
  }
  EXPECT_FALSE(IsWindow(button));
  DestroyWindow(parent);
}

}  // namespace
}  // namespace kestrova::ui
#endif
