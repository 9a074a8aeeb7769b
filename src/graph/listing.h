#pragma once
// The statistics listing of the "Show" button (ShowListing): every sample as a line, headed by
// the range of each channel.

#include "graph/list_lines.h"
#include "recording/sample_store.h"

namespace kestrova {

// The lowest and highest value of each channel over the samples, both starting from slot 0's
// values whatever the count (so an empty store shows slot 0's values as both ends).
ListLines::Ranges ComputeRanges(const SampleStore& store);

// Replaces the contents of `list` with the listing of the samples as they stand now.
void ShowListing(const SampleStore& store, ListLines& list);

}  // namespace kestrova
