#pragma once
// The live panel's drawn part: the big numbers, the 20 s trace with the limit lines, the G-G dot
// with its trail and the figures since Start. It draws into an off-screen bitmap and shows only
// the parts that changed since the last frame; its window text is the numbers it shows, for
// scripts and screen readers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graph/graph_render.h"
#include "live/live_view.h"
#include "recording/sample_store.h"
#include "win32/offscreen_bitmap.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"
#include "win32/window_base.h"

namespace kestrova::ui {

// What one frame shows.
struct LiveFrame {
  bool has_sample = false;
  Sample last;  // the last stored sample
  std::int32_t count = 0;
  PerChannel<bool> beyond{};
  std::string figures;  // since Start
  GraphInputs inputs;
  bool mph = true;
};

class LiveView final : public win32::WindowBase {
 public:
  static constexpr int kTraceMs = 20'000;
  static constexpr int kTrailSamples = 32;  // half a second of the G-G dot's path

  bool Create(HWND parent, int id, int x, int y, int width, int height);
  void Resize(int width, int height);
  // Draws what differs from the frame shown before; `store` holds the samples of the trace.
  void Show(const LiveFrame& frame, const SampleStore& store);

 private:
  struct Areas {
    PerChannel<RECT> numbers{};
    RECT trace{}, gg{}, figures{};
  };
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void MakeBuffer(int width, int height);
  Areas Measure(int width, int height) const;
  void DrawNumber(Channel channel, const LiveFrame& frame);
  // Each returns the part of its area that changed in the buffer.
  RECT DrawTrace(const LiveFrame& frame, const SampleStore& store, bool whole);
  RECT DrawGg(const LiveFrame& frame, const SampleStore& store, bool whole);
  void DrawFigures(const LiveFrame& frame);
  void Fill(const RECT& rect, COLORREF colour);

  std::unique_ptr<win32::OffscreenBitmap> buffer_;
  win32::UniqueFont number_font_;
  win32::UniqueFont small_font_;
  Areas areas_;
  bool drawn_ = false;  // the buffer holds a whole frame
  LiveFrame shown_;     // what the buffer shows
  // The trace as drawn: its scales, the column of its newest sample (columns counted from time 0,
  // so that the trace scrolls by whole columns) and that sample, by which a store begun anew is
  // told from one that grew.
  struct TraceScale {
    float low = 0, high = 0, top_speed = 0;
    bool operator==(const TraceScale&) const = default;
  };
  bool trace_drawn_ = false;
  TraceScale trace_scale_;
  std::int64_t trace_column_ = 0;
  std::int32_t trace_count_ = 0;
  Sample trace_newest_;
  RECT gg_marks_{};  // around the G-G trail and dot drawn
  std::wstring text_;
};

}  // namespace kestrova::ui
