#pragma once
// A stretch of a recording on the check's grid: 64 values a second from the stretch's first
// sample time (k x 15.625 ms after it, up to its last sample time). The value at a grid time is
// the latest sample at or before it, since the strip showed a reading until the next frame. A
// reading that is not finite is passed over: the grid keeps the reading before it (and before
// the first readable one, that one).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "acceptance/limit_curves.h"
#include "acceptance/low_pass.h"
#include "recording/sample_store.h"

namespace kestrova {

struct FilteredStretch {
  std::int32_t first_time_ms = 0;
  std::size_t points = 0;
  // Each axis of kAcceptanceAxes, filtered (CheckLowPass); empty where the stretch held no
  // readable value of it.
  std::array<std::vector<float>, kAcceptanceAxes.size()> axes;

  double TimeMs(std::size_t k) const {
    return first_time_ms + static_cast<double>(k) * kGridStepMs;
  }
};

// How many grid times `step_ms` apart lie from the first sample's time to the last one's (at
// least one for a stretch with samples; none without).
std::size_t GridPoints(std::span<const Sample> samples, double step_ms);

// The `points` grid values of `channel`, `step_ms` apart from the first sample's time; empty when
// no reading of it is finite.
std::vector<float> ResampleChannel(std::span<const Sample> samples, Channel channel, double step_ms,
                                   std::size_t points);

// The stretch resampled to the check's grid and filtered.
FilteredStretch FilterStretch(std::span<const Sample> samples);

// The longest time a grid spans: 12 hours, 2,764,800 grid values (33 MB for the three axes). A
// full store at 64 samples a second lasts 4.3 hours; only a value held for hours (which "Optimize
// Data" keeps as its first and last sample) or a time far out of order spans more.
inline constexpr std::int64_t kMaxStretchMs = 12LL * 3600 * 1000;

// `samples` in pieces of consecutive samples that each span at most kMaxStretchMs from their
// first sample's time (a piece ends before the first sample beyond it), each to be checked on
// its own; `samples` itself when it spans no more.
std::vector<std::span<const Sample>> SplitLongStretch(std::span<const Sample> samples);

}  // namespace kestrova
