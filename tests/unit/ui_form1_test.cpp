// Form1 as created at start-up: the window, every control where the layout puts it with its
// initial state, the events wired to the graph redraw, the values the recording loop reads, and
// closing during a recording (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include "ui/form1.h"
#include "ui_test_support.h"

namespace kestrova::ui {
namespace {

// The control's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The window rectangle comes in screen coordinates. Passing a count of 2 converts the RECT as
  // two points, its top-left and bottom-right corners.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Gives each test a newly created form, while the control classes are set up once for the whole
// suite, before the first form needs them.
class Form1Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitWindowControls(); }
  void SetUp() override { ASSERT_TRUE(form_.Create()); }
  HWND C(int id) { return form_.Control(id); }
  void Pump() {
    // Only ever set to true, so a quit seen by one pump is not forgotten by a later pump that
    // finds nothing.
    if (PumpPending()) quit_posted_ = true;
  }
  TForm1 form_;
  bool quit_posted_ = false;
};

TEST_F(Form1Test, WindowHasItsCaptionSizePlaceAndFixedFrame) {
  HWND w = form_.hwnd();
  EXPECT_EQ(ClassOf(w), "TForm1");
  EXPECT_EQ(TextOf(w), "Kestrova");
  const SIZE client = ClientSize(w);
  EXPECT_EQ(client.cx, 850);
  EXPECT_EQ(client.cy, 645);
  RECT frame{};
  GetWindowRect(w, &frame);
  EXPECT_EQ(frame.left, 119);
  EXPECT_EQ(frame.top, 33);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing the masked value asks for
  // both; a plain non-zero test would pass with a border alone.
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST_F(Form1Test, EveryControlOfTheLayoutIsWhereTheLayoutPutsIt) {
  for (const ControlSpec& control : FormLayout()) {
    SCOPED_TRACE(control.name);
    HWND hwnd = C(control.id);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetDlgCtrlID(hwnd), control.id);
    EXPECT_EQ(GetParent(hwnd), control.parent == kNoControl ? form_.hwnd() : C(control.parent));
    const RECT r = PlaceOf(hwnd);
    EXPECT_EQ(r.left, control.x);
    EXPECT_EQ(r.top, control.y);
    const bool tick_box =
        control.kind == ControlKind::kCheckBox || control.kind == ControlKind::kRadioButton;
    if (tick_box) {
      // As laid out, or wider where the font needs it to show the whole caption.
      EXPECT_GE(r.right - r.left, control.width) << control.caption;
      SIZE text{};
      HDC dc = GetDC(hwnd);
      // A fresh device context holds the system font, so the control's own font is selected before
      // measuring. The old one goes back before the context is released.
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
      GetTextExtentPoint32A(dc, control.caption, lstrlenA(control.caption), &text);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      // The caption shares the control with its tick mark, so the width must exceed both together
      // or the text would be cut off.
      EXPECT_GT(r.right - r.left, text.cx + GetSystemMetrics(SM_CXMENUCHECK)) << control.caption;
    } else if (control.width != 0) {
      // A layout width of 0 leaves the size open and is not compared; the height below follows the
      // same rule.
      EXPECT_EQ(r.right - r.left, control.width);
    }
    if (control.height != 0) {
      EXPECT_EQ(r.bottom - r.top, control.height);
    }
    // Reads the control's own style bit. IsWindowVisible would also depend on the parents, and so
    // report a visible control on a hidden panel as hidden.
    EXPECT_EQ((GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, control.visible);
  }
}

TEST_F(Form1Test, ControlsKeepTheirClassesAndCaptions) {
  struct Case {
    int id;
    const char* class_name;
    const char* caption;
  };
  const Case cases[] = {
      {kStart, "Button", "Start"},
      {kStop, "Button", "Stop"},
      {kButton2, "Button", "Save"},
      {kButton3, "Button", "Load"},
      {kBitBtn2, "Button", "Help"},
      {kButton1, "Button", "Show"},
      {kButton5, "Button", "Cut Start"},
      {kButton4, "Button", "Cut End"},
      {kCheckBox7, "Button", "Auto ChangeCar"},
      {kCheckBox5, "Button", "Auto Brakes"},
      {kCheckBox4, "Button", "Optimize Data"},
      {kCheckBox1, "Button", "Vert"},
      {kCheckBox8, "Button", "Abs Lat G Force"},
      {kRadioButton1, "Button", "mph"},
      {kRadioButton2, "Button", "kph"},
      {kEdit1, "Edit", "Edit1"},
      {kEdit3, "Edit", "-20"},
      {kLabel1, "Static", "Time Scale"},
      {kLabel24, "Static", "Y Position"},
      {kLabelMax, "Static", "Max *10"},
      {kLabelBackground, "Static", "Background"},
      {kEbox, "ListBox", ""},
      {kTrackBar1, "msctls_trackbar32", ""},
      {kUpDown1, "msctls_updown32", ""},
      {kImage1, "TImageCross", ""},
      {kPanel1, "TPanel", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Window class names are case-insensitive in Windows, so the spelling that the system reports
    // may differ in case from the table's.
    EXPECT_EQ(_stricmp(ClassOf(C(c.id)).c_str(), c.class_name), 0) << ClassOf(C(c.id));
    EXPECT_EQ(TextOf(C(c.id)), c.caption);
  }
  // Label25: 29 blanks, drawn over the graph's corner.
  EXPECT_EQ(TextOf(C(kLabel25)), std::string(29, ' '));
}

TEST_F(Form1Test, TrackBarsUpDownsAndBoxesStartAsLaidOut) {
  struct Track {
    int id, low, high, position, page;
  };
  for (const Track t : {Track{kTrackBar1, 0, 200, 150, 2}, Track{kTrackBar2, 0, 100, 0, 10},
                        Track{kTrackBar3, 0, 500, 320, 10}}) {
    HWND bar = C(t.id);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), t.low);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), t.high);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), t.position);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), t.page);
  }
  struct Limit {
    int up_down, edit, position;
    const char* text;
  };
  // The rows stand in the order of the limit numbers: index 0 is limit 1, which is why
  // LimitPosition is asked for i + 1 below.
  const Limit limits[] = {{kUpDown1, kEdit2, 49, "49"}, {kUpDown2, kEdit3, -20, "-20"},
                          {kUpDown3, kEdit4, 19, "19"}, {kUpDown4, kEdit5, -19, "-19"},
                          {kUpDown5, kEdit6, 20, "20"}, {kUpDown6, kEdit7, -20, "-20"}};
  for (int i = 0; i < 6; ++i) {
    const Limit& l = limits[i];
    HWND up_down = C(l.up_down);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(up_down, UDM_GETBUDDY, 0, 0)), C(l.edit));
    // Both start at 0, which is neither expected end, so a message that fills in nothing fails the
    // checks.
    int low = 0, high = 0;
    SendMessageA(up_down, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -100);
    EXPECT_EQ(high, 100);
    // Without UDS_WRAP the arrows stop at -100 and 100 instead of jumping to the other end.
    EXPECT_FALSE(GetWindowLongPtrA(up_down, GWL_STYLE) & UDS_WRAP);
    EXPECT_EQ(TextOf(C(l.edit)), l.text);
    EXPECT_EQ(form_.LimitPosition(i + 1), l.position);
  }
  struct Box {
    int id;
    bool checked;
  };
  for (const Box b : {Box{kCheckBox1, true}, Box{kCheckBox2, true}, Box{kCheckBox3, false},
                      Box{kCheckBox6, false}, Box{kCheckBox4, false}, Box{kCheckBox5, false},
                      Box{kCheckBox7, false}, Box{kCheckBox8, false}, Box{kRadioButton1, true},
                      Box{kRadioButton2, false}}) {
    EXPECT_EQ(form_.Checked(b.id), b.checked) << b.id;
  }
  struct Swatch {
    int id;
    COLORREF colour;
  };
  // A COLORREF holds blue, green and red from the high byte down: 0x000080 is dark red, 0x808000
  // teal and 0xA00000 a blue.
  for (const Swatch s :
       {Swatch{kColorBtn1, 0x000080}, Swatch{kColorBtn2, 0x808000}, Swatch{kColorBtn3, 0x008080},
        Swatch{kColorBtn4, 0x0000FF}, Swatch{kColorBtn5, 0x00FF00}, Swatch{kColorBtn6, 0x00FFFF},
        Swatch{kColorBtn7, 0xA00000}, Swatch{kColorBtn8, 0xFFFFFF}, Swatch{kColorBtn9, 0xC0C0C0}}) {
    ASSERT_NE(form_.ColorButton(s.id), nullptr);
    EXPECT_EQ(form_.ColorButton(s.id)->Color(), s.colour) << s.id;
    EXPECT_EQ(form_.ColorButton(s.id)->hwnd(), C(s.id));
    EXPECT_TRUE(GetWindowLongPtrA(C(s.id), GWL_STYLE) & BS_OWNERDRAW);
  }
}

TEST_F(Form1Test, EboxKeepsNoStringsAndShowsAppendedLines) {
  HWND ebox = C(kEbox);
  const auto style = GetWindowLongPtrA(ebox, GWL_STYLE);
  // A list box with LBS_NODATA keeps only a count of items. Windows requires it to be owner-drawn
  // with fixed height and without LBS_HASSTRINGS, so the three styles belong together.
  EXPECT_TRUE(style & LBS_NODATA);
  EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
  EXPECT_FALSE(style & LBS_HASSTRINGS);
  EXPECT_EQ(SendMessageA(ebox, LB_GETITEMHEIGHT, 0, 0), 13);
  EXPECT_EQ(SendMessageA(ebox, LB_GETCOUNT, 0, 0), 0);
  for (int i = 0; i < 50; ++i) form_.AppendListLine("line " + std::to_string(i));
  // The list box learns of them together, at the next pump.
  EXPECT_EQ(SendMessageA(ebox, LB_GETCOUNT, 0, 0), 0);
  // The update arrives through the message queue after some delay, so the loop sleeps and pumps
  // until the count changes, for about two seconds at most.
  const DWORD deadline = GetTickCount() + 2000;
  while (SendMessageA(ebox, LB_GETCOUNT, 0, 0) == 0 && GetTickCount() < deadline) {
    Sleep(5);
    Pump();
  }
  EXPECT_EQ(SendMessageA(ebox, LB_GETCOUNT, 0, 0), 50);
  const SIZE box = ClientSize(ebox);
  // The top index plus the number of whole 13-pixel rows must pass index 49. A client height of
  // 130 shows 10 rows, so the top index would have to be at least 40.
  EXPECT_GT(SendMessageA(ebox, LB_GETTOPINDEX, 0, 0) + box.cy / 13, 49)
      << "the newest line in view";
  EXPECT_EQ(form_.ebox().lines().Line(49), "line 49");
}

TEST_F(Form1Test, GraphsCanvasAndCaptureStripAreWhiteBitmapsOfTheirSize) {
  struct Case {
    OffscreenBitmap& bitmap;
    int width, height;
  };
  for (const Case& c :
       {Case{form_.GraphCanvas(), 640, 480}, Case{form_.CaptureStripBitmap(), 640, 10}}) {
    ASSERT_TRUE(c.bitmap.ok());
    BITMAP info{};
    GetObjectA(c.bitmap.bitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // The last pixel of the last row shows that the white fill reaches the far corner of the
    // bitmap.
    EXPECT_EQ(GetPixel(c.bitmap.dc(), c.width - 1, c.height - 1), RGB(255, 255, 255));
  }
}

// Raises a control's event as the user would: a click, typed text or a moved slider.
void RaiseEvent(HWND control) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  if (_stricmp(name, "Edit") == 0) {
    // Setting the text of a single-line edit makes it send EN_CHANGE to its parent, just as typing
    // does.
    SetWindowTextA(control, "7");
  } else if (_stricmp(name, TRACKBAR_CLASSA) == 0) {
    const LRESULT pos = SendMessageA(control, TBM_GETPOS, 0, 0);
    // Moves by one step, from 150 to 149 for example; a bar at 0 goes up to 1, since it could not
    // go lower.
    SendMessageA(control, TBM_SETPOS, TRUE, pos == 0 ? 1 : pos - 1);
    // TBM_SETPOS notifies nobody, so the scroll message a user's drag would cause is sent by hand,
    // with the bar's handle to tell which one moved.
    SendMessageA(GetParent(control), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                 reinterpret_cast<LPARAM>(control));
  } else {
    SendMessageA(control, BM_CLICK, 0, 0);
  }
}

TEST_F(Form1Test, FourteenEventsRedrawAndTheOthersDoNot) {
  struct Case {
    int id;
    bool redraws;
  };
  // The second radio button comes before the first, which starts ticked, so each of the two clicks
  // changes the selection.
  const Case cases[] = {
      {kTrackBar1, true},  {kTrackBar2, true},     {kTrackBar3, true},     {kEdit2, true},
      {kEdit3, true},      {kEdit4, true},         {kEdit5, true},         {kEdit6, true},
      {kEdit7, true},      {kCheckBox1, true},     {kCheckBox2, true},     {kCheckBox3, true},
      {kCheckBox6, true},  {kCheckBox8, true},     {kCheckBox4, false},    {kCheckBox5, false},
      {kCheckBox7, false}, {kRadioButton2, false}, {kRadioButton1, false}, {kButton5, false},
      {kEdit1, false},
  };
  // Samples to move over: the time-position slider's range is the sample count.
  form_.state().store.count = 10;
  for (const Case& c : cases) {
    // A redraw leaves the client area 610 high, which serves as its trace here. The height is put
    // back to 645 before each event, or the first redraw would make all later cases look redrawn.
    form_.SetClientSize(850, 645);
    RaiseEvent(C(c.id));
    EXPECT_EQ(ClientSize(form_.hwnd()).cy, c.redraws ? 610 : 645) << GetDlgCtrlID(C(c.id));
  }
}

TEST_F(Form1Test, LimitFollowsTypedNumberAndKeepsItOverText) {
  SetWindowTextA(C(kEdit2), "33");
  EXPECT_EQ(form_.LimitPosition(1), 33);
  // Text that is no number leaves the limit at the last number typed, 33.
  SetWindowTextA(C(kEdit2), "abc");
  EXPECT_EQ(form_.LimitPosition(1), 33);
  // This is the lowest position in the up-down's range of -100 to 100, so it is taken unchanged.
  SetWindowTextA(C(kEdit7), "-100");
  EXPECT_EQ(form_.LimitPosition(6), -100);
  EXPECT_TRUE(form_.SpeedInMph());
  SendMessageA(C(kRadioButton2), BM_CLICK, 0, 0);
  EXPECT_FALSE(form_.SpeedInMph());
}

// A timer procedure is a plain function with no user argument, so the form and the observed result
// pass through these two variables. The test sets both before it starts the timer.
TForm1* recording_form = nullptr;
bool alive_at_stop = false;

// Presses Stop from a timer dispatched inside the recording loop's pump.
void CALLBACK StopFromTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // A window timer repeats until it is killed, so without this Stop would be pressed again every
  // 200 ms.
  KillTimer(hwnd, id);
  // Recorded before Stop is pressed, because it has to show that the window outlived the close
  // request while recording was still going on.
  alive_at_stop = IsWindow(recording_form->hwnd()) != FALSE;
  recording_form->StopClick(nullptr);
}

TEST_F(Form1Test, CloseDuringRecordingWaitsForStopThenCloses) {
  recording_form = &form_;
  alive_at_stop = false;
  // Posted rather than sent, so it waits in the queue until the recording loop pumps messages.
  // Sent here, it would meet an idle form and destroy the window before recording began.
  PostMessageA(form_.hwnd(), WM_CLOSE, 0, 0);
  // Stop comes 200 ms into the recording.
  SetTimer(form_.hwnd(), 77, 200, &StopFromTimer);
  // Returns only once recording has ended. The queued close is taken first, as Windows produces
  // timer messages only when no posted ones are waiting; the timer then presses Stop.
  form_.StartClick(form_.Control(kStart));
  EXPECT_TRUE(alive_at_stop);
  EXPECT_FALSE(form_.state().flags.recording_active);
  // Keeps the handle so that the same window can be tested again after it has been destroyed.
  HWND window = form_.hwnd();
  ASSERT_TRUE(IsWindow(window));  // the close waits for the top of the message loop
  Pump();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(quit_posted_);
}

TEST_F(Form1Test, CloseWhenIdleEndsTheProgram) {
  HWND window = form_.hwnd();
  // SendMessageA returns after the close has been handled, so an idle window is gone without a
  // pump. The quit message still lies in the queue and needs the pump below to be seen.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  Pump();
  EXPECT_TRUE(quit_posted_);
}

}  // namespace
}  // namespace kestrova::ui
#endif
