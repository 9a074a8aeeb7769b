/*
 * Turns each drawing call into one DrawCall at the end of a list, in call order, with nothing
 * merged or left out. Add appends the entry and the caller fills in only the fields its op uses;
 * the others keep their defaults, so whole entries can be compared with ==. Lines renders the list
 * through ToString.
 */
#include "support/recording_canvas.h"

#include "text/format.h"

namespace kestrova {

std::string DrawCall::ToString() const {
  switch (op) {
    case Op::kBrush:
      // Six digits keep the leading zeros: 0x0000E0 gives "brush 0x0000E0".
      return "brush 0x" + HexText(color, 6);
    case Op::kFill:
      return FormatText("fill %d,%d,%d,%d", {a, b, c, d});
    case Op::kPen:
      return "pen 0x" + HexText(color, 6);
    case Op::kMoveTo:
      return FormatText("move %d,%d", {a, b});
    case Op::kLineTo:
      return FormatText("line %d,%d", {a, b});
    case Op::kText:
      return FormatText("text %d,%d \"%s\"", {a, b, text});
  }
  return {};
}

void RecordingCanvas::SetBrushColor(Color color) {
  Add(DrawCall::Op::kBrush).color = color;
}
void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  DrawCall& call = Add(DrawCall::Op::kFill);
  call.a = left;
  call.b = top;
  call.c = right;
  call.d = bottom;
}
void RecordingCanvas::SetPenColor(Color color) {
  Add(DrawCall::Op::kPen).color = color;
}
void RecordingCanvas::MoveTo(int x, int y) {
  DrawCall& call = Add(DrawCall::Op::kMoveTo);
  call.a = x;
  call.b = y;
}
void RecordingCanvas::LineTo(int x, int y) {
  DrawCall& call = Add(DrawCall::Op::kLineTo);
  call.a = x;
  call.b = y;
}
void RecordingCanvas::PutText(int x, int y, std::string_view text) {
  DrawCall& call = Add(DrawCall::Op::kText);
  call.a = x;
  call.b = y;
  call.text = std::string(text);
}

DrawCall& RecordingCanvas::Add(DrawCall::Op op) {
  // The reference holds only until the next append, which may move the list, so callers fill it at
  // once.
  DrawCall& call = calls_.emplace_back();
  call.op = op;
  return call;
}

std::vector<std::string> RecordingCanvas::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const DrawCall& call : calls_) lines.push_back(call.ToString());
  return lines;
}

}  // namespace kestrova
