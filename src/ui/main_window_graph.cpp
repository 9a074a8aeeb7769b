// The main window's handlers that work on the drawn recording: the graph redraw onto its bitmap,
// the cursor readout, right-click navigation, the "Show" listing and Cut End.
#include <algorithm>
#include <string>

#include "graph/canvas_win32.h"
#include "graph/cursor.h"
#include "graph/listing.h"
#include "recording/store_ops.h"
#include "storage/kept_rides.h"
#include "ui/main_window.h"
#include "win32/controls.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

namespace {

constexpr int kMostTicks = 100;  // on the time-position slider, 223 pixels wide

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

GraphInputs MainWindow::ReadGraphInputs() {
  GraphInputs in;
  in.time_scale_position = ControlOf<win32::TrackBar>(kTimeScaleBar).Position();
  in.time_position = ControlOf<win32::TrackBar>(kTimePositionBar).Position();
  in.y_position = ControlOf<win32::TrackBar>(kYPositionBar).Position();
  for (Channel c : kAllChannels) {
    in.shown[c] = Checked(kChannelControls[c].show_box);
    if (kChannels[c].HasLimits()) in.limits[c] = LimitsOf(c);
  }
  in.abs_lat = Checked(kAbsLateralBox);
  for (std::size_t slot = 0; slot < kGraphColorButtons.size(); ++slot) {
    if (const ColorButtonControl* button = ColorButton(kGraphColorButtons[slot])) {
      in.colors[slot] = button->Color();
    }
  }
  return in;
}

void MainWindow::RedrawGraph() {
  SetClientSize(kClientWidth, kClientHeightAfterRedraw);
  if (!graph_canvas_ || !graph_canvas_->ok()) return;
  const NumberStyle style = UserNumberStyle();
  GraphResult result;
  {
    GdiCanvas canvas(graph_canvas_->dc());
    result = RenderGraph(state_->store, ReadGraphInputs(), canvas, graph_view_, style);
  }
  GdiFlush();
  builder_.SetLabelCaption(kViewStartCaption, result.view_start_caption);
  builder_.SetLabelCaption(kTimeScaleCaption, result.time_span_caption);

  auto& time_position_bar = ControlOf<win32::TrackBar>(kTimePositionBar);
  const int old_position = time_position_bar.Position();
  // A tick for every position of a million-sample range would cost a fifth of a second at every
  // paint of the slider: at most kMostTicks ticks, one per position up to that many.
  const int tick_step = std::max(1, (result.time_position_max + kMostTicks - 1) / kMostTicks);
  time_position_bar.SetTickFrequency(tick_step);
  time_position_bar.SetRangeMax(result.time_position_max);
  if (time_position_bar.Position() != result.time_position) {
    time_position_bar.SetPosition(result.time_position);
  }
  time_position_bar.MarkPositionSeen();
  // A lowered position is a change of the slider, and a change redraws; Windows reports no change
  // that the program makes, so the redraw runs once more here.
  if (result.time_position != old_position) RedrawGraph();
  if (graph_image_ != nullptr) InvalidateRect(graph_image_->hwnd(), nullptr, FALSE);
}

void MainWindow::ShowListing() {
  // The old listing goes first, so that two listings of a full store are never held at once.
  side_list_.lines().Clear();
  kestrova::ShowListing(state_->store, side_list_.lines());
  side_list_.Reload();
  RedrawGraph();
}

void MainWindow::CutEnd() {
  // The graph keeps showing the cut part until its next redraw, which also brings the slider's
  // maximum down; the distances up to the new end stay right.
  const std::int32_t count = state_->store.count;
  kestrova::CutEnd(state_->store, ControlOf<win32::TrackBar>(kTimePositionBar).Position());
  if (state_->store.count != count && ride_keeper_) ride_keeper_->StoreChanged();
}

void MainWindow::OnGraphMouseDown(UINT message, WPARAM, int x, int) {
  const auto target = NavigationTarget(state_->store, graph_view_, ButtonOf(message), x);
  if (!target) return;
  auto& time_position_bar = ControlOf<win32::TrackBar>(kTimePositionBar);
  const int old_position = time_position_bar.Position();
  time_position_bar.SetPosition(*target);  // kept within the slider's range
  if (time_position_bar.Position() == old_position) return;
  time_position_bar.MarkPositionSeen();
  RedrawGraph();  // the slider's change, which Windows does not report
}

void MainWindow::OnGraphMouseMove(WPARAM, int x, int y) {
  const std::string text = CursorReadout(graph_view_, x, y, UserNumberStyle());
  win32::SetText(Control(kCursorReadout), text);
}

}  // namespace kestrova::ui
