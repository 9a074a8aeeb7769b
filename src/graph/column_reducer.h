#pragma once
// Draws a polyline through a canvas with at most four points per pixel column, without changing a
// pixel. A long recording at a wide time scale puts hundreds of points into each column; the
// vertical strokes between them cover every pixel from the column's lowest to its highest point,
// except the column's last point when the path only ever arrives there. Keeping the first point,
// the two extremes in the order that reproduces that, and the last point draws the same pixels,
// and the slanted strokes between columns keep their end points.
//
// Columns of up to four points pass through unchanged, so short series draw exactly the calls
// they would without the reducer.

#include <cstdint>

#include "graph/canvas.h"

namespace kestrova {

class ColumnReducer {
 public:
  explicit ColumnReducer(Canvas& canvas) : canvas_(canvas) {}
  ColumnReducer(const ColumnReducer&) = delete;
  ColumnReducer& operator=(const ColumnReducer&) = delete;

  void MoveTo(int x, int y);  // starts the polyline (flushes any previous one)
  void LineTo(int x, int y);
  void Finish();  // draws what is still held; call once the polyline ends

 private:
  static constexpr int kPassThrough = 4;

  void StartColumn(int x, int y);
  void Flush();

  Canvas& canvas_;
  bool active_ = false;
  bool started_ = false;  // the polyline's MoveTo has been drawn
  int column_ = 0;
  // The first points of the column as they came, while there are no more than kPassThrough.
  int held_y_[kPassThrough] = {};
  int held_count_ = 0;
  // The whole column: first, last, extremes, and whether the last point is covered by a stroke
  // that runs through or leaves it.
  int first_y_ = 0, last_y_ = 0, low_y_ = 0, high_y_ = 0;
  bool last_covered_ = false;
  int points_ = 0;
};

}  // namespace kestrova
