// The main window as created at start-up: the window, every control where the layout puts it with
// its initial state, the events wired to the graph redraw, the values the recording loop reads, and
// closing during a recording (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>
#include <richedit.h>

#include <filesystem>
#include <string>

#include "support/memory_registry.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"
#include "win32/dialog_keys.h"

namespace kestrova::ui {
namespace {

// Builds a real main window for each test and inspects it with plain Win32 calls, so what is
// checked is what Windows holds and not only what the form reports. SetUp runs the base fixture
// before CreateForm, and the tests then reach the window through form_ and its controls through
// C(id). Some tests walk ControlTable() and compare each row with its window; others send messages
// as a user's input would and read the effect from form_, the controls or the graph bitmap. A
// redraw is detected by painting a marker colour over the bitmap first. The closing tests need
// Pump at their end, since the quit message waits in the queue.
class MainWindowTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    CreateForm();
  }
};

TEST_F(MainWindowTest, WindowHasItsCaptionSizePlaceAndFixedFrame) {
  HWND w = form_->hwnd();
  EXPECT_EQ(ClassOf(w), "TForm1");
  EXPECT_EQ(TextOf(w), "Kestrova");
  // The size is checked on the client area, which leaves out the caption and frame, whose
  // thickness depends on the system's settings.
  const SIZE client = ClientSize(w);
  EXPECT_EQ(client.cx, 850);
  EXPECT_EQ(client.cy, 645);
  RECT frame{};
  GetWindowRect(w, &frame);
  EXPECT_EQ(frame.left, 119);
  EXPECT_EQ(frame.top, 33);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(w, GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
  // demands both, where a plain truth test would accept a border alone.
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST_F(MainWindowTest, EveryControlOfTheTableIsWhereItsRowPutsIt) {
  for (const ControlRow& control : ControlTable()) {
    SCOPED_TRACE(control.id);
    if (Windowless(control.kind)) continue;  // painted by its panel
    HWND hwnd = C(control.id);
    // Stops the test here, because the later checks mean nothing without a window.
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetDlgCtrlID(hwnd), control.id);
    EXPECT_EQ(GetParent(hwnd), control.parent == kNoControl ? form_->hwnd() : C(control.parent));
    // PlaceOf gives coordinates in the parent's client area, so a control on a panel is compared
    // with a row that counts from the panel's corner.
    const RECT r = PlaceOf(hwnd);
    EXPECT_EQ(r.left, control.place.x);
    EXPECT_EQ(r.top, control.place.y);
    const bool tick_box =
        control.kind == ControlKind::kCheckBox || control.kind == ControlKind::kRadioButton;
    if (tick_box) {
      // As laid out, or wider where the font needs it to show the whole caption.
      EXPECT_GE(r.right - r.left, control.place.width) << control.caption;
      SIZE text{};
      HDC dc = GetDC(hwnd);
      // A fresh device context holds the system's default font. The control's own font has to be
      // selected, or the width measured would be that of another text.
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
      GetTextExtentPoint32A(dc, control.caption, lstrlenA(control.caption), &text);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      // The window must be wider than the caption and a check mark together, since the box and the
      // text share its width.
      EXPECT_GT(r.right - r.left, text.cx + GetSystemMetrics(SM_CXMENUCHECK)) << control.caption;
    } else if (control.place.width != 0) {
      // A width of 0 in the row states no size, so it is not compared; the same holds for the
      // height below.
      EXPECT_EQ(r.right - r.left, control.place.width);
    }
    if (control.place.height != 0) {
      EXPECT_EQ(r.bottom - r.top, control.place.height);
    }
    // Reads the control's own style bit. IsWindowVisible would also need every parent to be
    // visible, and so would report controls on a hidden panel as hidden.
    EXPECT_EQ((GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, control.visible);
  }
}

// The Win32 class a control of each kind is made of.
std::string ClassFor(const ControlRow& control) {
  switch (control.kind) {
    case ControlKind::kImage:
      // In Win32 the cursor belongs to the window class, so an image with a crosshair is expected
      // to have a class of its own.
      return control.cursor == Cursor::kCrosshair ? "TImageCross" : "TImage";
    case ControlKind::kPanel:
      return "TPanel";
    case ControlKind::kLabel:
      return "Static";
    case ControlKind::kEdit:
      return "Edit";
    case ControlKind::kListBox:
      return "ListBox";
    case ControlKind::kTrackBar:
      return TRACKBAR_CLASSA;
    case ControlKind::kUpDown:
      return UPDOWN_CLASSA;
    case ControlKind::kRichText:
      return "RichEdit20W";  // RICHEDIT_CLASSW, the view that takes wide text
    // Push buttons, tick boxes, radio buttons and owner-drawn buttons share this one system class
    // and differ only in their style bits.
    default:
      return "Button";
  }
}

TEST_F(MainWindowTest, EveryControlStartsWithTheClassCaptionAndStateOfItsRow) {
  for (const ControlRow& control : ControlTable()) {
    SCOPED_TRACE(control.id);
    if (Windowless(control.kind)) continue;  // painted by its panel
    HWND hwnd = C(control.id);
    ASSERT_NE(hwnd, nullptr);
    // Window class names ignore case in Win32, so "Static" and "STATIC" count as the same class.
    EXPECT_EQ(_stricmp(ClassOf(hwnd).c_str(), ClassFor(control).c_str()), 0) << ClassOf(hwnd);
    switch (control.kind) {
      case ControlKind::kLabel:
      case ControlKind::kEdit:
      case ControlKind::kButton:
      case ControlKind::kOkButton:
      case ControlKind::kDrawButton:
        EXPECT_EQ(TextOf(hwnd), control.caption);
        break;
      case ControlKind::kCheckBox:
      case ControlKind::kRadioButton:
        EXPECT_EQ(TextOf(hwnd), control.caption);
        // Any initial value other than 0 means ticked.
        EXPECT_EQ(form_->Checked(control.id), control.initial != 0);
        break;
      case ControlKind::kTrackBar:
        EXPECT_EQ(SendMessageA(hwnd, TBM_GETRANGEMIN, 0, 0), control.range_min);
        EXPECT_EQ(SendMessageA(hwnd, TBM_GETRANGEMAX, 0, 0), control.range_max);
        EXPECT_EQ(SendMessageA(hwnd, TBM_GETPOS, 0, 0), control.initial);
        EXPECT_EQ(SendMessageA(hwnd, TBM_GETPAGESIZE, 0, 0), control.page_step);
        break;
      case ControlKind::kUpDown: {
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(hwnd, UDM_GETBUDDY, 0, 0)),
                  C(control.partner));
        int low = 0, high = 0;
        // The 32-bit form of the message writes both ends through pointers, so neither end is cut
        // to 16 bits.
        SendMessageA(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, control.range_min);
        EXPECT_EQ(high, control.range_max);
        // Without UDS_WRAP the position stops at either end of the range instead of jumping to the
        // other.
        EXPECT_FALSE(GetWindowLongPtrA(hwnd, GWL_STYLE) & UDS_WRAP);
        EXPECT_EQ(form_->UpDownPosition(control.id), control.initial);
        // The partner shows the number as plain digits: 1000 has to read "1000", with no thousands
        // separator. The partner's own row is checked against its caption too, so for an edit the
        // two rows must agree.
        EXPECT_EQ(TextOf(C(control.partner)), std::to_string(control.initial));
        break;
      }
      case ControlKind::kColorButton:
        ASSERT_NE(form_->ColorButton(control.id), nullptr);
        // For a colour button the row's initial value is the colour itself, read as a COLORREF.
        EXPECT_EQ(form_->ColorButton(control.id)->Color(), static_cast<COLORREF>(control.initial));
        EXPECT_EQ(form_->ColorButton(control.id)->hwnd(), hwnd);
        EXPECT_TRUE(GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_OWNERDRAW);
        break;
      default:
        break;
    }
  }
  // What the window shows before anything is drawn, whatever the table says.
  EXPECT_EQ(TextOf(C(kViewStartCaption)), std::string(29, ' '));
  EXPECT_EQ(TextOf(C(kCursorReadout)), "Edit1");
  EXPECT_TRUE(form_->SpeedInMph());
}

TEST_F(MainWindowTest, SideListKeepsNoStringsAndShowsAppendedLines) {
  HWND list = C(kSideList);
  const auto style = GetWindowLongPtrA(list, GWL_STYLE);
  // LBS_NODATA is valid only with LBS_OWNERDRAWFIXED and without LBS_HASSTRINGS. The box then
  // knows just a count of lines, and their text is read from side_list().
  EXPECT_TRUE(style & LBS_NODATA);
  EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
  EXPECT_FALSE(style & LBS_HASSTRINGS);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 13);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  for (int i = 0; i < 50; ++i) form_->AppendListLine("line " + std::to_string(i));
  // The list box learns of them together, at the next pump.
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  // Pumps for at most about two seconds, so lines that never arrive fail the count below instead
  // of hanging the test.
  const DWORD deadline = GetTickCount() + 2000;
  // The loop ends at the first count that is not 0. The check for 50 after it therefore fails if
  // the lines come in several portions.
  while (SendMessageA(list, LB_GETCOUNT, 0, 0) == 0 && GetTickCount() < deadline) {
    Sleep(5);
    Pump();
  }
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 50);
  const SIZE box = ClientSize(list);
  // The top index plus the rows that fit must pass the last index, 49. A box 130 pixels high holds
  // 130 / 13 = 10 rows, so its top line would have to be 40 or later.
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0) + box.cy / 13, 49)
      << "the newest line in view";
  EXPECT_EQ(form_->side_list().lines().Line(49), "line 49");
}

TEST_F(MainWindowTest, GraphsCanvasAndCaptureStripAreWhiteBitmapsOfTheirSize) {
  struct Case {
    win32::OffscreenBitmap& bitmap;
    int width, height;
  };
  for (const Case& c :
       {Case{form_->GraphCanvas(), 640, 480}, Case{form_->CaptureStripBitmap(), 640, 10}}) {
    ASSERT_TRUE(c.bitmap.ok());
    BITMAP info{};
    GetObjectA(c.bitmap.bitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // Reads the last pixel, (639, 479) for the graph. GetPixel returns CLR_INVALID outside the
    // bitmap, so white here also confirms that the bitmap reaches that far.
    EXPECT_EQ(GetPixel(c.bitmap.dc(), c.width - 1, c.height - 1), RGB(255, 255, 255));
  }
}

// Raises a control's event as the user would: a click, typed text or a moved slider.
void RaiseEvent(HWND control) {
  // The class name decides how the event is raised, so a test can pass an edit, a slider or a
  // button without saying which it is.
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  if (_stricmp(name, "Edit") == 0) {
    SetWindowTextA(control, "7");
  } else if (_stricmp(name, TRACKBAR_CLASSA) == 0) {
    const LRESULT pos = SendMessageA(control, TBM_GETPOS, 0, 0);
    // TBM_SETPOS moves the slider without telling the parent, so the scroll message is sent by
    // hand afterwards. The position has to differ from the old one to count as a change: 0 becomes
    // 1, and 10 becomes 9.
    SendMessageA(control, TBM_SETPOS, TRUE, pos == 0 ? 1 : pos - 1);
    SendMessageA(GetParent(control), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                 reinterpret_cast<LPARAM>(control));
  } else {
    SendMessageA(control, BM_CLICK, 0, 0);
  }
}

TEST_F(MainWindowTest, FourteenEventsRedrawAndTheOthersDoNot) {
  struct Case {
    int id;
    bool redraws;
  };
  const Case cases[] = {
      {kTimeScaleBar, true},    {kTimePositionBar, true},     {kYPositionBar, true},
      {kVerticalMaxEdit, true}, {kVerticalMinEdit, true},     {kLateralMaxEdit, true},
      {kLateralMinEdit, true},  {kAccelerationMaxEdit, true}, {kAccelerationMinEdit, true},
      {kShowVerticalBox, true}, {kShowLateralBox, true},      {kShowAccelerationBox, true},
      {kShowSpeedBox, true},    {kAbsLateralBox, true},       {kOptimizeDataBox, false},
      {kAutoBrakesBox, false},  {kAutoChangeCarBox, false},   {kKphButton, false},
      {kMphButton, false},      {kCutStartButton, false},     {kCursorReadout, false},
  };
  // Samples to move over: the time-position slider's range is the sample count.
  form_->state().store.count = 10;
  for (const Case& c : cases) {
    // The marker is painted again for each case, so a redraw caused by the case before cannot
    // count for this one. The controls themselves keep the state that earlier cases gave them.
    MarkGraphUndrawn(form_->GraphCanvas());
    RaiseEvent(C(c.id));
    EXPECT_EQ(GraphRedrawnSinceMark(form_->GraphCanvas()), c.redraws) << c.id;
  }
}

TEST_F(MainWindowTest, LimitFollowsTypedNumberAndKeepsItOverText) {
  SetWindowTextA(C(kVerticalMaxEdit), "33");
  EXPECT_EQ(form_->LimitsOf(kVertical).max, 33);
  // Text that is no number leaves the last good limit, 33, in force.
  SetWindowTextA(C(kVerticalMaxEdit), "abc");
  EXPECT_EQ(form_->LimitsOf(kVertical).max, 33);
  SetWindowTextA(C(kAccelerationMinEdit), "-100");
  EXPECT_EQ(form_->LimitsOf(kAcceleration).min, -100);
  EXPECT_EQ(form_->LimitsOf(kSpeed).max, 0);  // speed has no limits
  EXPECT_TRUE(form_->SpeedInMph());
  SendMessageA(C(kKphButton), BM_CLICK, 0, 0);
  EXPECT_FALSE(form_->SpeedInMph());
}

// A timer callback gets no pointer of the test's own, so the form and the result pass through
// these two globals. The closing test sets both before it starts the timer.
MainWindow* recording_form = nullptr;
bool alive_at_stop = false;

// Presses Stop from a timer dispatched inside the recording loop's pump.
void CALLBACK StopFromTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // A Win32 timer repeats until it is killed, so without this line Stop would be pressed again at
  // the next tick.
  KillTimer(hwnd, id);
  // Noted before Stop is pressed, to show that the close request waiting since the start has not
  // destroyed the window during the recording.
  alive_at_stop = IsWindow(recording_form->hwnd()) != FALSE;
  recording_form->StopRecording();
}

// Whatever font stands in for the window's, a label shows its whole text on one line and its
// text ends before the next control on its right; the graph's captions too, however long.
TEST_F(MainWindowTest, EveryLabelShowsItsWholeTextAndEndsBeforeItsNeighbour) {
  // A large start distance makes the graph's caption long. The redraw puts it into the label
  // before the widths are measured.
  form_->state().store.distance[0] = 12345.6f;
  form_->RedrawGraph();
  for (const ControlRow& label : ControlTable()) {
    if (label.kind != ControlKind::kLabel) continue;
    SCOPED_TRACE(label.id);
    HWND hwnd = C(label.id);
    const std::string text = TextOf(hwnd);
    SIZE extent{};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const RECT r = PlaceOf(hwnd);
    EXPECT_GE(r.right - r.left, extent.cx) << text;
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
    for (const ControlRow& other : ControlTable()) {
      // Only visible controls on the same parent that start further right can be run into.
      HWND neighbour =
          other.parent == label.parent && other.place.x > label.place.x ? C(other.id) : nullptr;
      if (neighbour == nullptr || !(GetWindowLongPtrA(neighbour, GWL_STYLE) & WS_VISIBLE)) continue;
      const RECT o = PlaceOf(neighbour);
      // Skips controls on another line. Edges that merely touch do not overlap: a label ending at
      // 20 and a control starting at 20 share no row of pixels.
      if (o.top >= r.bottom || o.bottom <= r.top) continue;
      // Compares where the text ends, not where the label's window ends, so a label's empty right
      // part may reach under its neighbour.
      EXPECT_LT(label.place.x + extent.cx, other.place.x) << text << " runs into " << other.id;
    }
  }
  EXPECT_NE(TextOf(C(kViewStartCaption)).find("12345.6"), std::string::npos);
}

TEST_F(MainWindowTest, TabAndArrowKeysMoveBetweenTheControlsAsInADialog) {
  ShowWindow(form_->hwnd(), SW_SHOW);
  auto press = [](UINT key) {
    // The message is built by hand for the control that has the focus, as a message loop would
    // have fetched it. A true result means that the key was used up.
    MSG msg{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    EXPECT_TRUE(win32::HandleDialogKeys(msg));
  };
  SetFocus(C(kStartButton));
  press(VK_TAB);  // in the order of the table
  EXPECT_EQ(GetFocus(), C(kStopButton));
  SetFocus(C(kMphButton));
  press(VK_RIGHT);  // mph and kph are one group
  EXPECT_EQ(GetFocus(), C(kKphButton));
  EXPECT_TRUE(form_->Checked(kKphButton));
  EXPECT_FALSE(form_->Checked(kMphButton));
  press(VK_LEFT);
  EXPECT_EQ(GetFocus(), C(kMphButton));
  EXPECT_TRUE(form_->Checked(kMphButton));
  MSG mouse{C(kStartButton), WM_MOUSEMOVE, 0, 0, 0, {}};
  EXPECT_FALSE(win32::HandleDialogKeys(mouse));  // the loop dispatches everything else itself
}

TEST_F(MainWindowTest, HelpShowsThePanelOnTopAndItReopensOnThePageLastLoaded) {
  HWND panel = C(kHelpPanel);
  HWND view = C(kHelpView);
  EXPECT_FALSE(GetWindowLongPtrA(panel, GWL_STYLE) & WS_VISIBLE);
  EXPECT_NE(TextOf(view).find("Welcome to Kestrova"), std::string::npos);  // loaded at start-up
  SendMessageA(C(kHelpButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(GetWindowLongPtrA(panel, GWL_STYLE) & WS_VISIBLE);
  // GW_CHILD gives the child at the top of the z-order.
  EXPECT_EQ(GetWindow(form_->hwnd(), GW_CHILD), panel);  // above every other control
  struct Case {
    int button;
    const char* heading;
  };
  const Case pages[] = {{kPage2Button, "Buttons, tick boxes and track bars"},
                        {kPage4Button, "Keys while the simulator has the focus"},
                        {kPage1Button, "Welcome to Kestrova"},
                        {kPage3Button, "Display controls"},
                        {kPage3Button, "Display controls"}};  // the page on show, again
  for (const Case& page : pages) {
    SendMessageA(C(page.button), BM_CLICK, 0, 0);
    const std::string text = TextOf(view);
    // Position 0 means that the heading opens the text, so a page must replace the one before it
    // and not be added to it.
    EXPECT_EQ(text.find(page.heading), 0u) << text.substr(0, 40);
  }
  SendMessageA(C(kHelpOkButton), BM_CLICK, 0, 0);
  EXPECT_FALSE(GetWindowLongPtrA(panel, GWL_STYLE) & WS_VISIBLE);
  SendMessageA(C(kHelpButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(GetWindowLongPtrA(panel, GWL_STYLE) & WS_VISIBLE);
  // Page 3 was loaded last, and closing and reopening the panel must not go back to page 1.
  EXPECT_EQ(TextOf(view).find("Display controls"), 0u);
}

TEST_F(MainWindowTest, CloseDuringRecordingWaitsForStopThenCloses) {
  recording_form = form_.get();
  alive_at_stop = false;
  // Posted, not sent, so the request waits in the queue until the recording loop's own pump takes
  // it out.
  PostMessageA(form_->hwnd(), WM_CLOSE, 0, 0);
  // Stop comes 200 ms into the recording.
  SetTimer(form_->hwnd(), 77, 200, &StopFromTimer);
  // Returns only after the timer has pressed Stop, so the lines below see the state after the
  // recording.
  form_->StartRecording();
  EXPECT_TRUE(alive_at_stop);
  EXPECT_FALSE(form_->state().flags.recording_active);
  // The handle is copied while the window exists, to ask about it after the close.
  HWND window = form_->hwnd();
  ASSERT_TRUE(IsWindow(window));  // the close waits for the top of the message loop
  // Dispatches the close that was held back, which destroys the window and posts the quit message.
  Pump();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(quit_posted_);
}

TEST_F(MainWindowTest, CloseWhenIdleEndsTheProgram) {
  HWND window = form_->hwnd();
  // SendMessage returns after the close has been handled, so the window must be gone at once. Only
  // the quit message still needs the pump.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  Pump();
  EXPECT_TRUE(quit_posted_);
}

}  // namespace
}  // namespace kestrova::ui
#endif
