#pragma once
// The operations that change the sample store besides appending: compaction, the distance series
// and Cut End.

#include <cstdint>

#include "recording/sample_store.h"

namespace kestrova {

// Whether two samples hold the same three G readings: compaction's test of a run.
bool SameG(const Sample& a, const Sample& b);

// "Optimize Data": drops every element of slots 1 .. count (the pending slot included) whose three
// G values equal those of both its neighbours as they stood before, moves the kept ones down to
// slots 1, 2, ... and sets the count to the number kept. Slot 0 stays where it is.
void CompactSamples(SampleStore& store);

// The distance travelled from `from` to `to` at `from`'s speed (the step of the series below):
// feet when speeds are in mph, metres for kph.
float DistanceStep(const Sample& from, const Sample& to, bool mph);

// Fills distance[0 .. count] with the distance travelled since sample 0 (left-rectangle integral
// of the speed over time, 32-bit float steps): feet when speeds are in mph, metres for kph.
void ComputeDistance(SampleStore& store, bool mph);

// Cut End: the sample at `position` (the time-position slider's) becomes the pending slot;
// nothing is cleared. A position beyond the samples leaves the count as it is (a cut never
// brings stale slots back).
void CutEnd(SampleStore& store, std::int32_t position);

}  // namespace kestrova
