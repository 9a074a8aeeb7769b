#include "graph/column_reducer.h"

namespace kestrova {

void ColumnReducer::MoveTo(int x, int y) {
  Finish();
  active_ = true;
  started_ = false;
  StartColumn(x, y);
}

void ColumnReducer::StartColumn(int x, int y) {
  column_ = x;
  held_y_[0] = y;
  held_count_ = 1;
  first_y_ = last_y_ = low_y_ = high_y_ = y;
  last_covered_ = false;
  points_ = 1;
}

void ColumnReducer::LineTo(int x, int y) {
  if (!active_) return;
  if (x != column_) {
    Flush();
    canvas_.LineTo(x, y);  // the stroke into the new column; its first point stays the same
    StartColumn(x, y);
    started_ = true;
    return;
  }
  if (held_count_ < kPassThrough) held_y_[held_count_++] = y;
  ++points_;
  if (y != last_y_) {
    // Every pixel from low to high except the current end point is already covered; the stroke
    // to y covers the old end point, and y itself only if an earlier stroke already did.
    last_covered_ = y >= low_y_ && y <= high_y_;
    if (y < low_y_) low_y_ = y;
    if (y > high_y_) high_y_ = y;
    last_y_ = y;
  }
}

void ColumnReducer::Flush() {
  if (!started_) {
    canvas_.MoveTo(column_, first_y_);
    started_ = true;
  }
  if (points_ <= kPassThrough) {
    for (int i = 1; i < held_count_; ++i) canvas_.LineTo(column_, held_y_[i]);
    return;
  }
  // The path ends on the last point after visiting both extremes. The extreme visited second is
  // the one the final stroke leaves from: it must be the last point itself exactly when the last
  // point was never covered, so that it stays uncovered.
  const bool end_on_high = (last_y_ == high_y_) != last_covered_;
  const int second = end_on_high ? high_y_ : low_y_;
  const int first = end_on_high ? low_y_ : high_y_;
  canvas_.LineTo(column_, first);
  canvas_.LineTo(column_, second);
  canvas_.LineTo(column_, last_y_);
}

void ColumnReducer::Finish() {
  if (!active_) return;
  Flush();
  active_ = false;
}

}  // namespace kestrova
