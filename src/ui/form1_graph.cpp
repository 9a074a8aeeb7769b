// The handlers of Form1 that work on the drawn recording: the graph redraw onto GraphCanvas, the
// cursor readout, right-click navigation, the "Show" listing and Cut End.
#include <algorithm>
#include <string>

#include "graph/canvas_win32.h"
#include "graph/cursor.h"
#include "graph/listing.h"
#include "recording/store_ops.h"
#include "ui/form1.h"

namespace kestrova::ui {

namespace {

constexpr int kMostTicks = 100;  // on TrackBar2, 223 pixels wide

int TrackPosition(HWND track_bar) {
  return static_cast<int>(SendMessageA(track_bar, TBM_GETPOS, 0, 0));
}

// A label sized to its text, as the window's labels are: a shorter caption leaves no old text
// behind, a longer one is not cut off.
void SetLabelCaption(HWND label, const std::string& caption) {
  SetWindowTextA(label, caption.c_str());
  WindowDc dc = WindowDc::Client(label);
  SelectedObject font(dc.get(), reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), caption.data(), static_cast<int>(caption.size()), &size);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

MouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
      return MouseButton::kRight;
    case WM_LBUTTONDOWN:
      return MouseButton::kLeft;
    default:
      return MouseButton::kMiddle;
  }
}

}  // namespace

GraphInputs TForm1::ReadGraphInputs() {
  GraphInputs in;
  in.trackbar1 = TrackPosition(Control(kTrackBar1));
  in.trackbar2 = TrackPosition(Control(kTrackBar2));
  in.trackbar3 = TrackPosition(Control(kTrackBar3));
  in.show_vert = Checked(kCheckBox1);
  in.show_lat = Checked(kCheckBox2);
  in.show_acc = Checked(kCheckBox3);
  in.show_spd = Checked(kCheckBox6);
  in.abs_lat = Checked(kCheckBox8);
  for (int i = 0; i < 6; ++i) in.limits[i] = LimitPosition(i + 1);
  for (int i = 0; i < 9; ++i) {
    if (const TColorBtn* button = ColorButton(ColorButtonId(i + 1))) in.colors[i] = button->Color();
  }
  return in;
}

void TForm1::Label1Click(HWND) {
  SetClientSize(kFormClientWidth, kFormClientHeightAfterRedraw);
  if (!graph_canvas_ || !graph_canvas_->ok()) return;
  const NumberStyle style = UserNumberStyle();
  GraphResult result;
  {
    GdiCanvas canvas(graph_canvas_->dc());
    result = RenderGraph(state_->store, ReadGraphInputs(), canvas, graph_view_, style);
  }
  GdiFlush();
  SetLabelCaption(Control(kLabel25), result.label25);
  SetLabelCaption(Control(kLabel1), result.label1);

  HWND track_bar2 = Control(kTrackBar2);
  const int old_position = TrackPosition(track_bar2);
  // A tick for every position of a million-sample range would cost a fifth of a second at every
  // paint of the slider: at most kMostTicks ticks, one per position up to that many.
  const int tick_step = std::max(1, (result.trackbar2_max + kMostTicks - 1) / kMostTicks);
  SendMessageA(track_bar2, TBM_SETTICFREQ, tick_step, 0);
  SendMessageA(track_bar2, TBM_SETRANGEMAX, TRUE, result.trackbar2_max);
  if (TrackPosition(track_bar2) != result.trackbar2_position) {
    SendMessageA(track_bar2, TBM_SETPOS, TRUE, result.trackbar2_position);
  }
  track_positions_[1] = result.trackbar2_position;
  // A lowered position is a change of the slider, and a change redraws; Windows reports no change
  // that the program makes, so the redraw runs once more here.
  if (result.trackbar2_position != old_position) Label1Click(nullptr);
  if (image1_ != nullptr) InvalidateRect(image1_->hwnd(), nullptr, FALSE);
}

void TForm1::Button1Click(HWND sender) {
  // The old listing goes first, so that two listings of a full store are never held at once.
  ebox_.lines().Clear();
  ShowListing(state_->store, ebox_.lines());
  ebox_.Reload();
  Label1Click(sender);
}

void TForm1::Button4Click(HWND) {
  // The graph keeps showing the cut part until its next redraw, which also brings the slider's
  // maximum down; the distances up to the new end stay right.
  CutEnd(state_->store, TrackPosition(Control(kTrackBar2)));
}

void TForm1::Image1MouseDown(UINT message, WPARAM, int x, int) {
  const auto target = NavigationTarget(state_->store, graph_view_, ButtonOf(message), x);
  if (!target) return;
  HWND track_bar2 = Control(kTrackBar2);
  const int old_position = TrackPosition(track_bar2);
  SendMessageA(track_bar2, TBM_SETPOS, TRUE, *target);  // kept within the slider's range
  const int position = TrackPosition(track_bar2);
  if (position == old_position) return;
  track_positions_[1] = position;
  Label1Click(Control(kTrackBar2));  // the slider's change, which Windows does not report
}

void TForm1::Image1MouseMove(WPARAM, int x, int y) {
  const std::string text = CursorReadout(graph_view_, x, y, UserNumberStyle());
  SetWindowTextA(Control(kEdit1), text.c_str());
}

}  // namespace kestrova::ui
