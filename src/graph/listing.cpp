/*
 * Takes a snapshot of the store for the side list: one pass finds the ends of each channel, then
 * the samples are copied, so later changes to the store leave the listing as it was.
 */
#include "graph/listing.h"

#include <vector>

namespace kestrova {

ListLines::Ranges ComputeRanges(const SampleStore& store) {
  ListLines::Ranges ranges;
  for (Channel c : kAllChannels) ranges.low[c] = ranges.high[c] = ChannelValue(store.slots[0], c);
  const std::int32_t count = store.CountInStore();
  for (std::int32_t i = 0; i < count; ++i) {
    const Sample& s = store.slots[i];
    for (Channel c : kAllChannels) {
      // A NaN after slot 0 fails both comparisons and moves neither end.
      const float v = ChannelValue(s, c);
      if (v > ranges.high[c]) ranges.high[c] = v;
      if (v < ranges.low[c]) ranges.low[c] = v;
    }
  }
  return ranges;
}

void ShowListing(const SampleStore& store, ListLines& list) {
  const std::int32_t count = store.CountInStore();
  list.SetListing(ComputeRanges(store),
                  std::vector<Sample>(store.slots.get(), store.slots.get() + count));
}

}  // namespace kestrova
