/*
 * Condenses a recording into per-channel lows and highs plus a copy of its samples, and hands both
 * to the list. Both stop at CountInStore(), so the slots past the count stay out.
 */
#include "graph/listing.h"

#include <array>
#include <vector>

namespace kestrova {

ListLines::Ranges ComputeRanges(const SampleStore& store) {
  const auto values = [](const Sample& s) {
    return std::array<float, 4>{s.vertical, s.lateral, s.acceleration, s.speed};
  };
  ListLines::Ranges ranges;
  const auto first = values(store.slots[0]);
  for (int c = 0; c < 4; ++c) ranges.low[c] = ranges.high[c] = first[c];
  const std::int32_t count = store.CountInStore();
  for (std::int32_t i = 0; i < count; ++i) {
    // A NaN here fails both comparisons below, so a later unreadable value leaves the range as it
    // was.
    const auto v = values(store.slots[i]);
    for (int c = 0; c < 4; ++c) {
      if (v[c] > ranges.high[c]) ranges.high[c] = v[c];
      if (v[c] < ranges.low[c]) ranges.low[c] = v[c];
    }
  }
  return ranges;
}

void ShowListing(const SampleStore& store, ListLines& ebox) {
  const std::int32_t count = store.CountInStore();
  ebox.SetListing(ComputeRanges(store),
                  std::vector<Sample>(store.slots.get(), store.slots.get() + count));
}

}  // namespace kestrova
