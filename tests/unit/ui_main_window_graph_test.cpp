// The main window's graph: the redraw onto its bitmap with its captions and time-position slider,
// the cursor readout, right-click navigation, the "Show" listing and Cut End (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "graph/software_canvas.h"
#include "support/compare_pixels.h"
#include "support/memory_registry.h"
#include "ui/main_window.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"

namespace kestrova::ui {
namespace {

// `text` with every '.' replaced by the user's decimal separator, as the window shows numbers.
std::string Localized(std::string text) {
  const char separator = UserNumberStyle().decimal_point;
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

class MainWindowGraphTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    CreateForm();
  }

  int Position(int track_bar) {
    return static_cast<int>(SendMessageA(C(track_bar), TBM_GETPOS, 0, 0));
  }
  int Maximum(int track_bar) {
    return static_cast<int>(SendMessageA(C(track_bar), TBM_GETRANGEMAX, 0, 0));
  }
  int ClientHeight() { return ClientSize(form_->hwnd()).cy; }
  // The user moves a slider: its new position, then the notification Windows sends.
  void MoveSlider(int id, int position) {
    SendMessageA(C(id), TBM_SETPOS, TRUE, position);
    SendMessageA(form_->hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                 reinterpret_cast<LPARAM>(C(id)));
  }
  void Mouse(UINT message, int x, int y) {
    SendMessageA(C(kGraphImage), message, message == WM_RBUTTONDOWN ? MK_RBUTTON : 0,
                 MAKELPARAM(x, y));
  }
  // `count` samples 10 ms apart starting at 0, with distances 0.5 m apart.
  void FillSteps(std::int32_t count) {
    for (std::int32_t i = 0; i <= count; ++i) {
      Store().slots[i] = Sample{i * 10, 1.0f, -0.5f, 0.2f, 40.0f};
      Store().distance[i] = 0.5f * static_cast<float>(i);
    }
    Store().count = count;
  }
};

TEST_F(MainWindowGraphTest, RedrawWritesBothCaptionsWithTheLocaleSeparator) {
  struct Case {
    int time_scale_position;
    const char* seconds;
  };
  for (const Case c :
       {Case{150, "280.25"}, Case{0, "0.64"}, Case{10, "0.96"}, Case{200, "2128.16"}}) {
    SendMessageA(C(kTimeScaleBar), TBM_SETPOS, TRUE, c.time_scale_position);
    form_->RedrawGraph();
    EXPECT_EQ(TextOf(C(kTimeScaleCaption)),
              Localized(std::string("Time Scale    Graph = ") + c.seconds + " Seconds"));
  }
  // An all-zero store: blank-padded zeros.
  EXPECT_EQ(TextOf(C(kViewStartCaption)), Localized("Time  0: 0: 0   Estimated Distance  0.0 "));
  EXPECT_EQ(ClientHeight(), 610);

  // The view start at 3,725,400 ms: 1 hour, 2 minutes and 5 seconds.
  FillSteps(10);
  Store().slots[3].time = 3'725'400;
  Store().distance[3] = 1234.56f;
  form_->RedrawGraph();
  MoveSlider(kTimePositionBar, 3);
  EXPECT_EQ(TextOf(C(kViewStartCaption)), Localized("Time  1: 2: 5   Estimated Distance 1234.6 "));
  EXPECT_EQ(form_->graph_view().view_start_time, 3'725'400);
  // Labels are sized to their text, so the longer caption is not cut off.
  RECT label{};
  GetClientRect(C(kViewStartCaption), &label);
  win32::WindowDc dc = win32::WindowDc::Client(C(kViewStartCaption));
  win32::SelectedObject font(
      dc.get(), reinterpret_cast<HFONT>(SendMessageA(C(kViewStartCaption), WM_GETFONT, 0, 0)));
  SIZE text{};
  const std::string caption = TextOf(C(kViewStartCaption));
  GetTextExtentPoint32A(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &text);
  EXPECT_EQ(label.right, text.cx);
}

TEST_F(MainWindowGraphTest, SliderMaximumFollowsTheCountAndALowerCountPullsThePositionDown) {
  form_->RedrawGraph();
  EXPECT_EQ(Maximum(kTimePositionBar), 0);
  EXPECT_EQ(Position(kTimePositionBar), 0);

  FillSteps(100);
  form_->RedrawGraph();
  EXPECT_EQ(Maximum(kTimePositionBar), 100);
  MoveSlider(kTimePositionBar, 80);
  EXPECT_EQ(form_->graph_view().view_start_time, 800);

  Store().count = 50;  // a shorter recording, as a load or Cut End leaves it
  MarkGraphUndrawn(form_->GraphCanvas());
  form_->RedrawGraph();
  EXPECT_EQ(Maximum(kTimePositionBar), 50);
  EXPECT_EQ(Position(kTimePositionBar), 50);
  EXPECT_EQ(form_->graph_view().view_start_time, 500);
  EXPECT_EQ(TextOf(C(kViewStartCaption)), Localized("Time  0: 0: 0   Estimated Distance 25.0 "));

  // The window knows the slider stands at 50: a notification without a move redraws nothing,
  // a real move does.
  MarkGraphUndrawn(form_->GraphCanvas());
  MoveSlider(kTimePositionBar, 50);
  EXPECT_FALSE(GraphRedrawnSinceMark(form_->GraphCanvas()));
  MoveSlider(kTimePositionBar, 49);
  EXPECT_TRUE(GraphRedrawnSinceMark(form_->GraphCanvas()));
  EXPECT_EQ(form_->graph_view().view_start_time, 490);

  // A full store: the slider spans it with a bounded number of ticks (one per position would
  // make every paint of it slow).
  Store().count = kMaxSamples;
  form_->RedrawGraph();
  EXPECT_EQ(Maximum(kTimePositionBar), kMaxSamples);
  EXPECT_LE(SendMessageA(C(kTimePositionBar), TBM_GETNUMTICS, 0, 0), 102);
  EXPECT_EQ(Position(kTimePositionBar), 49);
}

TEST_F(MainWindowGraphTest, GraphBitmapHoldsTheSoftwareCanvasPicture) {
  // Three seconds of a ride with every series shown, absolute lateral G, moved view and limits.
  for (std::int32_t i = 0; i <= 3000; ++i) {
    const double t = i * 16.0;
    Store().slots[i] = Sample{i * 16, static_cast<float>(1 + 2 * std::sin(t / 700)),
                              static_cast<float>(1.5 * std::sin(t / 400)),
                              static_cast<float>(0.5 * std::cos(t / 300)),
                              static_cast<float>(40 + 30 * std::sin(t / 1000))};
  }
  Store().count = 3000;
  for (int id : {kShowAccelerationBox, kShowSpeedBox, kAbsLateralBox}) {
    SendMessageA(C(id), BM_SETCHECK, BST_CHECKED, 0);
  }
  SendMessageA(C(kTimeScaleBar), TBM_SETPOS, TRUE, 60);
  SendMessageA(C(kYPositionBar), TBM_SETPOS, TRUE, 300);
  SetWindowTextA(C(kVerticalMaxEdit), "35");
  form_->ColorButton(kBackgroundColorButton)->SetColor(0xE0F0F0);
  form_->RedrawGraph();
  MoveSlider(kTimePositionBar, 200);

  GraphInputs in;
  in.time_scale_position = 60;
  in.time_position = 200;
  in.y_position = 300;
  in.shown[kAcceleration] = in.shown[kSpeed] = in.abs_lat = true;
  in.limits[kVertical].max = 35;
  in.colors[kBackgroundColor] = 0xE0F0F0;
  SoftwareCanvas expected;
  GraphView view;
  RenderGraph(Store(), in, expected, view);

  // The grid labels stand at column 0 and use another font on GDI: columns from 40 on compare.
  const win32::OffscreenBitmap& bitmap = form_->GraphCanvas();
  const Picture drawn =
      Picture::FromBgrRows(bitmap.TopRow(), bitmap.Stride(), bitmap.width(), bitmap.height());
  const Picture software{SoftwareCanvas::kWidth, SoftwareCanvas::kHeight, expected.pixels()};
  EXPECT_TRUE(ComparePixels("main_window_graph", software, drawn, Columns{40, 0}));
  // The picture is not trivially equal: every series colour is there.
  for (Color series : {0x000080u, 0x808000u, 0x008080u, 0xA00000u, 0x0000FFu}) {
    bool found = false;
    for (Color c : expected.pixels()) found = found || c == series;
    EXPECT_TRUE(found) << std::hex << series;
  }
}

TEST_F(MainWindowGraphTest, MouseOverTheGraphReadsTimeAndValue) {
  form_->RedrawGraph();  // default time scale, zero line on row 320
  struct Case {
    int x, y;
    const char* text;
  };
  for (const Case c : {Case{320, 290, " 0: 2:20   ,1.0 "}, Case{0, 320, " 0: 0: 0   ,0.0 "},
                       Case{10, 335, " 0: 0: 4   ,-0.5 "}}) {
    Mouse(WM_MOUSEMOVE, c.x, c.y);
    EXPECT_EQ(TextOf(C(kCursorReadout)), Localized(c.text));
  }
}

TEST_F(MainWindowGraphTest, RightClickMovesTheViewToTheLastSampleBeforeTheClick) {
  FillSteps(30);                                        // times 0, 10, .. 290
  SendMessageA(C(kTimeScaleBar), TBM_SETPOS, TRUE, 0);  // one pixel per millisecond
  form_->RedrawGraph();
  MoveSlider(kTimePositionBar, 5);
  ASSERT_EQ(form_->graph_view().view_start_time, 50);

  struct Case {
    UINT message;
    int x;
    int position;  // the time-position slider's position afterwards
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, 100, 5},                           // left and middle buttons do nothing
      {WM_MBUTTONDOWN, 100, 5},  {WM_RBUTTONDOWN, 0, 4},  // column 0: one sample back
      {WM_RBUTTONDOWN, 15, 5},                            // 55 ms: slot 5 at 50 ms
      {WM_RBUTTONDOWN, 600, 29},                          // beyond the last sample: the last one
  };
  for (const Case& c : cases) {
    Mouse(c.message, c.x, 200);
    EXPECT_EQ(Position(kTimePositionBar), c.position) << c.x;
    // The view follows the slider at once.
    EXPECT_EQ(form_->graph_view().view_start_time, c.position * 10) << c.x;
  }
  // The window knows the new position: a notification without a move redraws nothing.
  MarkGraphUndrawn(form_->GraphCanvas());
  MoveSlider(kTimePositionBar, 29);
  EXPECT_FALSE(GraphRedrawnSinceMark(form_->GraphCanvas()));
}

TEST_F(MainWindowGraphTest, ShowListsEverySampleUnderTheRangesAndRedraws) {
  FillSteps(1000);
  Store().slots[7].vertical = -1.2f;
  Store().slots[8].vertical = 4.5f;
  Store().slots[1000].vertical = 9999;  // the pending slot is not listed
  for (int press = 0; press < 2; ++press) {
    MarkGraphUndrawn(form_->GraphCanvas());
    SendMessageA(C(kShowButton), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(C(kSideList), LB_GETCOUNT, 0, 0), 1004);
    EXPECT_TRUE(GraphRedrawnSinceMark(form_->GraphCanvas()));
  }
  const ListLines& lines = form_->side_list().lines();
  EXPECT_EQ(lines.Line(0), "Vertical Gs =-1.2 to 4.5");
  EXPECT_EQ(lines.Line(3), "Speed Gs =40.0 to 40.0");
  EXPECT_EQ(lines.Line(5), "10 - 1.0 -0.5 0.2 40.00");
  EXPECT_EQ(lines.Line(1003), "9990 - 1.0 -0.5 0.2 40.00");
  EXPECT_EQ(SendMessageA(C(kSideList), LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(MainWindowGraphTest, CutEndEndsTheRecordingAtTheViewStartAndLeavesTheRedrawForLater) {
  FillSteps(100);
  form_->RedrawGraph();
  MoveSlider(kTimePositionBar, 40);
  MarkGraphUndrawn(form_->GraphCanvas());
  SendMessageA(C(kCutEndButton), BM_CLICK, 0, 0);
  EXPECT_EQ(Store().count, 40);
  EXPECT_EQ(Store().PendingSlot().time, 400);
  EXPECT_EQ(Store().distance[40], 20.0f);                     // distances up to the new end stay
  EXPECT_FALSE(GraphRedrawnSinceMark(form_->GraphCanvas()));  // no redraw
  EXPECT_EQ(Maximum(kTimePositionBar), 100);

  form_->RedrawGraph();
  EXPECT_EQ(Maximum(kTimePositionBar), 40);
  EXPECT_EQ(Position(kTimePositionBar), 40);

  // At position 0 nothing is left.
  MoveSlider(kTimePositionBar, 0);
  SendMessageA(C(kCutEndButton), BM_CLICK, 0, 0);
  EXPECT_EQ(Store().count, 0);
  EXPECT_EQ(Store().PendingSlot().time, 0);
}

}  // namespace
}  // namespace kestrova::ui
#endif
