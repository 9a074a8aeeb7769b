#include "graph/cursor.h"

#include "graph/pixel_coords.h"

namespace kestrova {

namespace {
// view_start_time + X / time_scale, the quotient and the sum each held as a 32-bit float.
float TimeAtColumn(const GraphView& view, int x) {
  const float offset =
      static_cast<float>(static_cast<double>(static_cast<float>(x)) / view.time_scale);
  return static_cast<float>(static_cast<double>(view.view_start_time) + offset);
}
}  // namespace

std::string CursorReadout(const GraphView& view, int x, int y, NumberStyle style) {
  const std::int64_t secs = TruncToInt64(static_cast<double>(TimeAtColumn(view, x)) / 1000);
  const double value = static_cast<double>(std::int64_t{view.y_origin} - y) /
                       static_cast<double>(view.g_unit_pixels);
  return FormatText("%2d:%2d:%2d   ,%3.1f ",
                    {static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                     static_cast<long long>(secs % 60), value},
                    style);
}

std::int64_t ClickedTime(const GraphView& view, int x) {
  return TruncToInt64(static_cast<double>(TimeAtColumn(view, x)));
}

std::optional<std::int32_t> NavigationTarget(const SampleStore& store, const GraphView& view,
                                             MouseButton button, int x) {
  if (button != MouseButton::kRight) return std::nullopt;
  const std::int64_t clicked = ClickedTime(view, x);
  // The last sample before the clicked time; scanning from the end finds the same one sooner.
  const std::int32_t count = store.CountInStore();
  for (std::int32_t i = count - 1; i >= 0; --i) {
    if (store.slots[i].time < clicked) return i;
  }
  return 0;
}

}  // namespace kestrova
