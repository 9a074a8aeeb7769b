#include "ui/live_view.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "text/format.h"
#include "text/kept_names.h"
#include "win32/system_reason.h"

namespace kestrova::ui {
namespace {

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
constexpr float kLowestTopSpeed = 100;

COLORREF Lighter(COLORREF colour) {
  const auto mix = [](int part) { return (part + 3 * 255) / 4; };
  return RGB(mix(GetRValue(colour)), mix(GetGValue(colour)), mix(GetBValue(colour)));
}

std::wstring ValueText(float value) {
  return win32::WideFromUtf8(FormatText("%.1f", {value}));
}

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

int Scale(float value, float low, float high, int from, int to) {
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
  number_font_.reset(CreateFontW(-kNumberEmPixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
  small_font_.reset(CreateFontW(-kSmallEmPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
  MakeBuffer(width, height);
  return true;
}

void LiveView::Resize(int width, int height) {
  SetWindowPos(hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MakeBuffer(width, height);
}

void LiveView::MakeBuffer(int width, int height) {
  buffer_ = std::make_unique<win32::OffscreenBitmap>(std::max(width, 1), std::max(height, 1));
  areas_ = Measure(width, height);
  drawn_ = false;
}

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
  const int bottom = std::max(top + 20, height - kFiguresHeight - kGap);
  const int gg_side = std::min(bottom - top, width / 3);
  areas.gg = {width - gg_side, top, width, top + gg_side};
  areas.trace = {0, top, std::max(0, width - gg_side - kGap), bottom};
  areas.figures = {0, height - kFiguresHeight, width, height};
  return areas;
}

void LiveView::Fill(const RECT& rect, COLORREF colour) {
  SetDCBrushColor(buffer_->dc(), colour);
  FillRect(buffer_->dc(), &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void LiveView::Show(const LiveFrame& frame, const SampleStore& store) {
  if (!buffer_ || !buffer_->ok()) return;
  const bool all = !drawn_ || frame.inputs.colors != shown_.inputs.colors ||
                   frame.inputs.shown != shown_.inputs.shown || frame.mph != shown_.mph;
  if (all) {
    RECT whole{0, 0, buffer_->width(), buffer_->height()};
    Fill(whole, GetSysColor(COLOR_BTNFACE));
  }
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
  if (all || new_sample || !SameLimits(frame.inputs.limits, shown_.inputs.limits)) {
    DrawTrace(frame, store);
    DrawGg(frame, store);
    InvalidateRect(hwnd(), &areas_.trace, FALSE);
    InvalidateRect(hwnd(), &areas_.gg, FALSE);
  }
  if (all || frame.figures != shown_.figures) {
    DrawFigures(frame);
    InvalidateRect(hwnd(), &areas_.figures, FALSE);
  }
  GdiFlush();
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
  Fill(cell, background);
  if (frame.beyond[channel]) {
    // Beyond the limit: a thick frame in the limit's colour, and said in words.
    const COLORREF limit = static_cast<COLORREF>(frame.inputs.LimitColor(channel));
    RECT band = cell;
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
  if (!frame.has_sample) return;
  win32::SelectedObject font(dc, number_font_.get());
  RECT number{cell.left + 8, cell.top + 4, cell.right - 44, cell.bottom - 2};
  const std::wstring value = ValueText(ChannelValue(frame.last, channel));
  DrawTextW(dc, value.c_str(), -1, &number, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void LiveView::DrawTrace(const LiveFrame& frame, const SampleStore& store) {
  HDC dc = buffer_->dc();
  const RECT& area = areas_.trace;
  Fill(area, static_cast<COLORREF>(frame.inputs.colors[kBackgroundColor]));
  if (area.right - area.left < 10) return;
  // The G scale takes in every limit drawn; speed has a scale of its own, from 0.
  float low = kLowestG, high = kHighestG;
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || !kChannels[c].HasLimits()) continue;
    low = std::min(low, LimitValue(frame.inputs.limits[c].min));
    high = std::max(high, LimitValue(frame.inputs.limits[c].max));
  }
  const int count = std::clamp(frame.count, 0, kMaxSamples);
  const std::int32_t last_time = count > 0 ? store.slots[count - 1].time : 0;
  const std::int32_t first_time = last_time - kTraceMs;
  int first = count;
  while (first > 0 && store.slots[first - 1].time >= first_time) --first;
  float top_speed = kLowestTopSpeed;
  for (int k = first; k < count; ++k) top_speed = std::max(top_speed, store.slots[k].speed);
  const auto y_of = [&](Channel c, float value) {
    return c == kSpeed ? Scale(value, 0, top_speed, area.bottom - 1, area.top)
                       : Scale(value, low, high, area.bottom - 1, area.top);
  };
  const int width = area.right - area.left;
  // The zero line, the limit lines, then each shown channel.
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.colors[kGridColor]));
  MoveToEx(dc, area.left, Scale(0, low, high, area.bottom - 1, area.top), nullptr);
  LineTo(dc, area.right, Scale(0, low, high, area.bottom - 1, area.top));
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || !kChannels[c].HasLimits()) continue;
    SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.LimitColor(c)));
    for (std::int16_t tenths : {frame.inputs.limits[c].max, frame.inputs.limits[c].min}) {
      const int y = y_of(c, LimitValue(tenths));
      MoveToEx(dc, area.left, y, nullptr);
      LineTo(dc, area.right, y);
    }
  }
  std::vector<POINT> points;
  points.reserve(static_cast<std::size_t>(count - first));
  for (Channel c : kAllChannels) {
    if (!frame.inputs.shown[c] || count - first < 2) continue;
    points.clear();
    for (int k = first; k < count; ++k) {
      const Sample& s = store.slots[k];
      const int x = area.left + static_cast<int>(static_cast<std::int64_t>(s.time - first_time) *
                                                 width / kTraceMs);
      points.push_back({x, y_of(c, ChannelValue(s, c))});
    }
    SetDCPenColor(dc, static_cast<COLORREF>(frame.inputs.SeriesColor(c)));
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
}

void LiveView::DrawGg(const LiveFrame& frame, const SampleStore& store) {
  HDC dc = buffer_->dc();
  const RECT& area = areas_.gg;
  Fill(area, static_cast<COLORREF>(frame.inputs.colors[kBackgroundColor]));
  const auto x_of = [&](float lateral) {
    return Scale(lateral, -kWidestLateral, kWidestLateral, area.left, area.right - 1);
  };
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
  if (count == 0) return;
  std::vector<POINT> trail;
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
  Ellipse(dc, dot.x - 5, dot.y - 5, dot.x + 6, dot.y + 6);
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
        const RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer_->dc(), r.left, r.top,
               SRCCOPY);
      }
      EndPaint(hwnd(), &paint);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return win32::WindowBase::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace kestrova::ui
