#pragma once
// A canvas that keeps every call as it was made, so tests can assert the drawing exactly.

#include <string>
#include <vector>

#include "graph/canvas.h"

namespace kestrova {

struct DrawCall {
  enum class Op { kBrush, kFill, kPen, kMoveTo, kLineTo, kText };
  Op op = Op::kMoveTo;
  int a = 0, b = 0, c = 0, d = 0;  // coordinates: x, y (and right, bottom for kFill)
  Color color = 0;                 // kBrush, kPen
  std::string text;                // kText

  bool operator==(const DrawCall&) const = default;
  // Readable form for test messages: "pen 0xC0C0C0", "line 640,320", "text 0,314 \"1\"".
  std::string ToString() const;
};

class RecordingCanvas : public Canvas {
 public:
  void SetBrushColor(Color color) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPenColor(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PutText(int x, int y, std::string_view text) override;

  const std::vector<DrawCall>& calls() const { return calls_; }
  // The calls in their readable form, one string each.
  std::vector<std::string> Lines() const;
  void Clear() { calls_.clear(); }

 private:
  DrawCall& Add(DrawCall::Op op);

  std::vector<DrawCall> calls_;
};

}  // namespace kestrova
