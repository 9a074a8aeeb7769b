/*
 * Turns frames of live ride data into a picture and puts that picture on the screen. Create makes
 * the window, the two fonts and the off-screen buffer. Show then compares each frame with the one
 * kept in shown_, redraws the areas that differ in the buffer and invalidates them, and WM_PAINT
 * copies the invalid part from the buffer. A change of size goes through Resize, which makes a new
 * buffer and clears drawn_ and trace_drawn_, so that the next Show starts from nothing. The trace
 * also keeps its own record of scale, column and newest sample, which lets it scroll the old
 * pixels and draw a narrow strip.
 */
#include "ui/live_view.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "text/format.h"
#include "text/kept_names.h"
#include "win32/system_reason.h"

namespace kestrova::ui {
namespace {

// Two rows of these plus one gap set where the trace and the G-G square begin: 2 * 84 + 6 = 174
// pixels from the top.
constexpr int kNumberRowHeight = 84;
constexpr int kFiguresHeight = 22;
constexpr int kGap = 6;
// The numbers' font: its digits stand about 50 pixels high.
constexpr int kNumberEmPixels = 70;
constexpr int kSmallEmPixels = 15;
// The channels in their cells: speed and vertical above, lateral and acceleration below.
constexpr std::array<Channel, 4> kCellOrder = {kSpeed, kVertical, kLateral, kAcceleration};
// The G scale of the trace and the G-G dot at the least; limits beyond it widen it.
constexpr float kLowestG = -3, kHighestG = 6, kWidestLateral = 3;
// The speed scale reaches at least this far; a faster sample within the trace stretches it.
constexpr float kLowestTopSpeed = 100;

// Moves each colour part three quarters of the way to white: 0 becomes 191, 100 becomes 216 and
// 255 stays 255.
COLORREF Lighter(COLORREF colour) {
  const auto mix = [](int part) { return (part + 3 * 255) / 4; };
  return RGB(mix(GetRValue(colour)), mix(GetGValue(colour)), mix(GetBValue(colour)));
}

std::wstring ValueText(float value) {
  return win32::WideFromUtf8(FormatText("%.1f", {value}));
}

// Compares the limits as they are stored, before LimitValue turns them into the values drawn.
bool SameLimits(const PerChannel<ChannelLimits>& a, const PerChannel<ChannelLimits>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](ChannelLimits x, ChannelLimits y) {
    return x.max == y.max && x.min == y.min;
  });
}

// Bit for bit, so that a NaN shown is no change.
bool SameSample(const Sample& a, const Sample& b) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  return a.time == b.time && bits(a.vertical) == bits(b.vertical) &&
         bits(a.lateral) == bits(b.lateral) && bits(a.acceleration) == bits(b.acceleration) &&
         bits(a.speed) == bits(b.speed);
}

// The column of the trace that time `ms` falls in, `width` columns to 20 s.
std::int64_t ColumnOf(std::int32_t ms, int width, int trace_ms) {
  // Widened before multiplying: 4,000,000 ms (about 67 minutes) times 560 columns is already more
  // than 32 bits hold.
  const std::int64_t scaled = static_cast<std::int64_t>(ms) * width;
  // Rounds down on both sides of zero, where plain division would round towards it and make column
  // 0 twice as wide. With 400 columns to 20,000 ms, times 0 to 49 give column 0 and times -50 to
  // -1 give column -1.
  return scaled >= 0 ? scaled / trace_ms : -((-scaled + trace_ms - 1) / trace_ms);
}

// UnionRect passes over an empty rectangle, so marks that are still all zero add nothing to the
// result.
RECT Union(const RECT& a, const RECT& b) {
  RECT both{};
  UnionRect(&both, &a, &b);
  return both;
}

// Maps low..high onto from..to, with values outside pinned to the nearer end. `from` may be the
// larger, which is how the callers turn y upwards: 1.5 on -3..6 from 99 to 0 is half way, 99 - 49
// = 50.
int Scale(float value, float low, float high, int from, int to) {
  // Equal bounds would divide by zero; the negated test also catches a bound that is NaN.
  if (!(high > low)) return from;
  const float clamped = std::clamp(value, low, high);
  return from + static_cast<int>((clamped - low) / (high - low) * static_cast<float>(to - from));
}

}  // namespace

bool LiveView::Create(HWND parent, int id, int x, int y, int width, int height) {
  if (!RegisterClassOnce(kLiveViewClass, LoadCursor(nullptr, IDC_ARROW), nullptr)) return false;
  if (!CreateWindowFor(0, kLiveViewClass, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)))) {
    return false;
  }
  // A negative height asks for the em height; a positive one would be taken as the cell height and
  // give smaller digits.
  number_font_.reset(CreateFontW(-kNumberEmPixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
  small_font_.reset(CreateFontW(-kSmallEmPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
  MakeBuffer(width, height);
  return true;
}

// Callers have to resize the view through here: HandleMessage does nothing of its own on WM_SIZE,
// so a bare SetWindowPos would leave the buffer and the areas at the old size. The new buffer
// needs a Show to fill it.
void LiveView::Resize(int width, int height) {
  SetWindowPos(hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MakeBuffer(width, height);
}

void LiveView::MakeBuffer(int width, int height) {
  // A panel dragged very small can leave no width or height, and a bitmap needs at least one pixel
  // each way.
  buffer_ = std::make_unique<win32::OffscreenBitmap>(std::max(width, 1), std::max(height, 1));
  areas_ = Measure(width, height);
  drawn_ = false;
  // The new bitmap has none of the old columns, so the next DrawTrace must not scroll.
  trace_drawn_ = false;
}

// Lays out two columns of numbers, then the trace beside the G-G square, then the figures line.
// For a view of 540 by 400 the cells are 270 wide, less the gap in the left column; the middle
// band runs from 174 to 372, the G-G side is min(198, 180) = 180, the trace spans 0 to 354 and the
// figures take the last 22 rows.
LiveView::Areas LiveView::Measure(int width, int height) const {
  Areas areas;
  const int half = width / 2;
  for (std::size_t k = 0; k < kCellOrder.size(); ++k) {
    const int column = static_cast<int>(k % 2), row = static_cast<int>(k / 2);
    areas.numbers[kCellOrder[k]] = {column * half, row * kNumberRowHeight,
                                    column * half + half - (column == 0 ? kGap / 2 : 0),
                                    (row + 1) * kNumberRowHeight - kGap / 2};
  }
  const int top = 2 * kNumberRowHeight + kGap;
  // The middle band keeps 20 pixels of height however low the view becomes.
  const int bottom = std::max(top + 20, height - kFiguresHeight - kGap);
  const int gg_side = std::min(bottom - top, width / 3);
  areas.gg = {width - gg_side, top, width, top + gg_side};
  areas.trace = {0, top, std::max(0, width - gg_side - kGap), bottom};
  areas.figures = {0, height - kFiguresHeight, width, height};
  return areas;
}

// Uses the stock DC brush, so there is no brush to create or delete. It leaves the brush colour
// changed, which is why DrawGg sets its own before the dot.
void LiveView::Fill(const RECT& rect, COLORREF colour) {
  SetDCBrushColor(buffer_->dc(), colour);
  FillRect(buffer_->dc(), &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void LiveView::Show(const LiveFrame& frame, const SampleStore& store) {
  if (!buffer_ || !buffer_->ok()) return;
  // Colours, Show boxes and the speed unit touch several areas at once, so a change in one of them
  // repaints everything, as does a buffer that holds no frame yet.
  const bool all = !drawn_ || frame.inputs.colors != shown_.inputs.colors ||
                   frame.inputs.shown != shown_.inputs.shown || frame.mph != shown_.mph;
  if (all) {
    RECT whole{0, 0, buffer_->width(), buffer_->height()};
    Fill(whole, GetSysColor(COLOR_BTNFACE));
  }
  // The count alone is not enough: a recording begun anew can reach the same count with another
  // last sample.
  const bool new_sample = frame.has_sample != shown_.has_sample || frame.count != shown_.count ||
                          !SameSample(frame.last, shown_.last);
  for (Channel c : kAllChannels) {
    // A number is drawn again only when its text changes: most samples repeat the tenths shown.
    const bool text_changed = frame.has_sample != shown_.has_sample ||
                              (frame.has_sample && ValueText(ChannelValue(frame.last, c)) !=
                                                       ValueText(ChannelValue(shown_.last, c)));
    if (all || text_changed || frame.beyond[c] != shown_.beyond[c]) {
      DrawNumber(c, frame);
      InvalidateRect(hwnd(), &areas_.numbers[c], FALSE);
    }
  }
  // Only the parts that changed go to the window: under Wine each repaint is a copy of its
  // pixels to the X server.
  if (all || new_sample || !SameLimits(frame.inputs.limits, shown_.inputs.limits)) {
    // New limits can move the G scale and the limit lines, so scrolled columns would no longer fit
    // the new ones.
    const bool whole = all || !SameLimits(frame.inputs.limits, shown_.inputs.limits);
    const RECT trace = DrawTrace(frame, store, whole);
    const RECT gg = DrawGg(frame, store, whole);
    InvalidateRect(hwnd(), &trace, FALSE);
    InvalidateRect(hwnd(), &gg, FALSE);
  }
  if (all || frame.figures != shown_.figures) {
    DrawFigures(frame);
    InvalidateRect(hwnd(), &areas_.figures, FALSE);
  }
  // GDI may hold back drawing calls in a batch; this carries them out before the buffer is
  // recorded as showing the frame.
  GdiFlush();
  // Stays after every comparison above, since each of them needs the previous frame.
  shown_ = frame;
  drawn_ = true;

  // The numbers as text: "speed 52.3 mph, vertical 1.5 G, lateral -0.2 G, acceleration 0.1 G".
  std::string text;
  if (frame.has_sample) {
    for (Channel c : kCellOrder) {
      if (!text.empty()) text += ", ";
      text += std::string(kChannels[c].name) + " " +
              FormatText("%.1f", {ChannelValue(frame.last, c)}) + " " +
              std::string(ChannelUnit(c, frame.mph)) + (frame.beyond[c] ? " beyond limit" : "");
    }
  }
  std::wstring wide = win32::WideFromUtf8(text);
  // Frames that repeat the same numbers send no WM_SETTEXT to the window.
  if (wide != text_) {
    text_ = wide;
    SetWindowTextW(hwnd(), text_.c_str());
  }
}

void LiveView::DrawNumber(Channel channel, const LiveFrame& frame) {
  HDC dc = buffer_->dc();
  const RECT& cell = areas_.numbers[channel];
  const COLORREF background = static_cast<COLORREF>(frame.inputs.colors[kBackgroundColor]);
  const COLORREF colour = static_cast<COLORREF>(frame.inputs.SeriesColor(channel));
  // The whole cell is cleared first, because the new digits may be narrower than the old ones.
  Fill(cell, background);
  if (frame.beyond[channel]) {
    // Beyond the limit: a thick frame in the limit's colour, and said in words.
    const COLORREF limit = static_cast<COLORREF>(frame.inputs.LimitColor(channel));
    RECT band = cell;
    // The cell is filled with the limit's colour and then, 5 pixels in, with the background again,
    // which leaves a frame 5 pixels thick.
    Fill(band, limit);
    InflateRect(&band, -5, -5);
    Fill(band, background);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT label{cell.left + 8, cell.top + 6, cell.right - 8, cell.top + 26};
  {
    win32::SelectedObject font(dc, small_font_.get());
    std::wstring caption = win32::WideFromUtf8(kChannels[channel].caption);
    if (frame.beyond[channel]) caption += L"  beyond limit";
    DrawTextW(dc, caption.c_str(), -1, &label, DT_LEFT | DT_TOP | DT_SINGLELINE);
    RECT unit{cell.left + 8, cell.bottom - 26, cell.right - 10, cell.bottom - 6};
    const std::wstring unit_text = win32::WideFromUtf8(ChannelUnit(channel, frame.mph));
    DrawTextW(dc, unit_text.c_str(), -1, &unit, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  }
  // Without a sample the cell keeps its caption and unit and the number's place stays blank.
  if (!frame.has_sample) return;
  win32::SelectedObject font(dc, number_font_.get());
  // Ends 44 pixels from the right edge to leave the unit its room.
  RECT number{cell.left + 8, cell.top + 4, cell.right - 44, cell.bottom - 2};
  const std::wstring value = ValueText(ChannelValue(frame.last, channel));
  DrawTextW(dc, value.c_str(), -1, &number, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// Draws time as whole pixel columns with the newest sample in the rightmost one. If the old
// picture still fits, it is shifted left and only a strip at the right is drawn; otherwise
// everything is. The result is the part the window has to copy.
RECT LiveView::DrawTrace(const LiveFrame& frame, const SampleStore& store, bool whole) {
  HDC dc = buffer_->dc();
  const RECT& area = areas_.trace;
  const COLORREF background = static_cast<COLORREF>(frame.inputs.colors[kBackgroundColor]);
  const int width = area.right - area.left;
  // Too narrow for a line: the area is cleared, and the next call with more room draws it in full.
  if (width < 10) {
    Fill(area, background);
    trace_drawn_ = false;
    return area;
  }
  // The G scale takes in every limit drawn; speed has a scale of its own, from 0.
  TraceScale scale{kLowestG, kHighestG, kLowestTopSpeed};
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || !kChannels[c].HasLimits()) continue;
    scale.low = std::min(scale.low, LimitValue(frame.inputs.limits[c].min));
    scale.high = std::max(scale.high, LimitValue(frame.inputs.limits[c].max));
  }
  // Keeps every index below within the samples the store can hold.
  const int count = std::clamp(frame.count, 0, kMaxSamples);
  const std::int32_t last_time = count > 0 ? store.slots[count - 1].time : 0;
  const std::int64_t newest = ColumnOf(last_time, width, kTraceMs);
  const auto column_of = [&](int k) { return ColumnOf(store.slots[k].time, width, kTraceMs); };
  int first = count;
  while (first > 0 && column_of(first - 1) > newest - width) --first;
  // Looks only at samples still in view, so when the fastest one scrolls out the scale can shrink,
  // differ from trace_scale_ and bring a full redraw.
  for (int k = first; k < count; ++k) {
    scale.top_speed = std::max(scale.top_speed, store.slots[k].speed);
  }
  // The columns drawn before move left by the columns that passed; only the column of the last
  // sample drawn (where the new line starts) and those after it are drawn anew.
  const std::int64_t passed = newest - trace_column_;
  // The sample drawn last must still be in its slot, bit for bit; if not, the store was begun anew
  // and the old pixels belong to another ride.
  const bool grew = trace_drawn_ && count >= trace_count_ && trace_count_ > 0 &&
                    SameSample(store.slots[trace_count_ - 1], trace_newest_);
  int from = area.left;
  if (!whole && grew && scale == trace_scale_ && passed >= 0 && passed < width - 1) {
    // At 400 columns one column is 50 ms. From 10,000 ms to 10,120 ms the newest column goes from
    // 200 to 202: 398 columns are moved left by 2, and the last 3 are drawn anew.
    const int moved = static_cast<int>(passed);
    if (moved > 0) {
      BitBlt(dc, area.left, area.top, width - moved, area.bottom - area.top, dc, area.left + moved,
             area.top, SRCCOPY);
    }
    from = area.right - 1 - moved;
  }
  trace_drawn_ = true;
  trace_scale_ = scale;
  trace_column_ = newest;
  trace_count_ = count;
  if (count > 0) trace_newest_ = store.slots[count - 1];
  const RECT redrawn{from, area.top, area.right, area.bottom};

  // Saves the clip region, pen and colours together. The clip matters because the line below
  // starts at a sample left of the strip and would otherwise be drawn over the columns kept.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, redrawn.left, redrawn.top, redrawn.right, redrawn.bottom);
  Fill(redrawn, background);
  const auto y_of = [&](Channel c, float value) {
    return c == kSpeed ? Scale(value, 0, scale.top_speed, area.bottom - 1, area.top)
                       : Scale(value, scale.low, scale.high, area.bottom - 1, area.top);
  };
  // The zero line, the limit lines, then each shown channel.
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.colors[kGridColor]));
  const int zero = Scale(0, scale.low, scale.high, area.bottom - 1, area.top);
  MoveToEx(dc, area.left, zero, nullptr);
  LineTo(dc, area.right, zero);
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || !kChannels[c].HasLimits()) continue;
    SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.LimitColor(c)));
    // Limit lines are level, so the piece drawn in the strip joins the scrolled part without a
    // step.
    for (std::int16_t tenths : {frame.inputs.limits[c].max, frame.inputs.limits[c].min}) {
      const int y = y_of(c, LimitValue(tenths));
      MoveToEx(dc, area.left, y, nullptr);
      LineTo(dc, area.right, y);
    }
  }
  const auto x_of = [&](int k) { return area.right - 1 - static_cast<int>(newest - column_of(k)); };
  // The line from the last sample left of the columns drawn on.
  int start = count;
  while (start > first && x_of(start - 1) >= from) --start;
  // One sample further back, if it is in view, so that the new line joins the old at the strip's
  // edge.
  start = std::max(first, start - 1);
  std::vector<POINT> points;
  points.reserve(static_cast<std::size_t>(count - start));
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || count - start < 2) continue;
    points.clear();
    for (int k = start; k < count; ++k) {
      points.push_back({x_of(k), y_of(c, ChannelValue(store.slots[k], c))});
    }
    SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.SeriesColor(c)));
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
  RestoreDC(dc, saved);
  // Scrolling moved every column, so the window needs the whole area; with no column passed, the
  // strip is enough.
  return from == area.left || passed > 0 ? area : redrawn;
}

// Redraws the whole square in the buffer but reports just the rectangle around the old and the new
// marks, as the background and axes look the same in both frames.
RECT LiveView::DrawGg(const LiveFrame& frame, const SampleStore& store, bool whole) {
  HDC dc = buffer_->dc();
  const RECT& area = areas_.gg;
  Fill(area, static_cast<COLORREF>(frame.inputs.colors[kBackgroundColor]));
  const auto x_of = [&](float lateral) {
    return Scale(lateral, -kWidestLateral, kWidestLateral, area.left, area.right - 1);
  };
  // This scale is fixed; a value beyond it puts the dot on the edge.
  const auto y_of = [&](float vertical) {
    return Scale(vertical, kLowestG, kHighestG, area.bottom - 1, area.top);
  };
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.colors[kGridColor]));
  MoveToEx(dc, area.left, y_of(0), nullptr);
  LineTo(dc, area.right, y_of(0));
  MoveToEx(dc, x_of(0), area.top, nullptr);
  LineTo(dc, x_of(0), area.bottom);
  const int count = std::clamp(frame.count, 0, kMaxSamples);
  // What changed: around the trail and dot drawn before and those drawn now.
  const RECT before = gg_marks_;
  // Cleared before the test for an empty store, so that the rectangle returned then still covers
  // the old trail and wipes it from the window.
  gg_marks_ = {};
  const auto changed = [&] {
    const RECT marks = whole ? area : Union(before, gg_marks_);
    RECT inside{};
    IntersectRect(&inside, &area, &marks);
    return inside;
  };
  if (count == 0) return changed();
  std::vector<POINT> trail;
  // With at least one sample the trail has at least one point, which trail.back() below depends
  // on.
  for (int k = std::max(0, count - kTrailSamples); k < count; ++k) {
    trail.push_back({x_of(store.slots[k].lateral), y_of(store.slots[k].vertical)});
  }
  const COLORREF colour = static_cast<COLORREF>(frame.inputs.SeriesColor(kVertical));
  SetDCPenColor(dc, Lighter(colour));
  Polyline(dc, trail.data(), static_cast<int>(trail.size()));
  SetDCBrushColor(dc, colour);
  SetDCPenColor(dc, colour);
  SelectObject(dc, GetStockObject(DC_BRUSH));
  const POINT dot = trail.back();
  // Ellipse leaves out its right and bottom edges, so -5 and +6 centre an 11-pixel dot on the
  // point. The marks take one pixel more on each side.
  Ellipse(dc, dot.x - 5, dot.y - 5, dot.x + 6, dot.y + 6);
  gg_marks_ = {dot.x - 6, dot.y - 6, dot.x + 7, dot.y + 7};
  for (const POINT& p : trail) {
    gg_marks_ = Union(gg_marks_, RECT{p.x - 1, p.y - 1, p.x + 2, p.y + 2});
  }
  return changed();
}

void LiveView::DrawFigures(const LiveFrame& frame) {
  HDC dc = buffer_->dc();
  Fill(areas_.figures, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  win32::SelectedObject font(dc, small_font_.get());
  RECT text = areas_.figures;
  text.left += 4;
  const std::wstring figures = win32::WideFromUtf8(frame.figures);
  DrawTextW(dc, figures.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT LiveView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the buffer covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd(), &paint);
      if (buffer_ && buffer_->ok()) {
        // Copies just the invalid rectangle, which Show has kept small.
        const RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer_->dc(), r.left, r.top,
               SRCCOPY);
      }
      EndPaint(hwnd(), &paint);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      // A click leaves the active window as it is, yet the mouse message still arrives.
      return MA_NOACTIVATE;
    default:
      return win32::WindowBase::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace kestrova::ui
