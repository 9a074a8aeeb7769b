/*
 * Puts irregular samples on an even time grid and low-pass filters each axis. FilterStretch
 * computes the number of grid points once, so that index k means the same time on every axis that
 * has values, then resamples and filters axis by axis. SplitLongStretch cuts samples by time into
 * pieces short enough for such a grid.
 */
#include "acceptance/filtered_stretch.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

std::size_t GridPoints(std::span<const Sample> samples, double step_ms) {
  if (samples.empty()) return 0;
  const double span = static_cast<double>(samples.back().time) - samples.front().time;
  // A span of 100 ms at 15.625 ms is 6.4 steps, so 7 points. A last time at or before the first
  // gives one point.
  return span <= 0 ? 1 : static_cast<std::size_t>(std::floor(span / step_ms)) + 1;
}

std::vector<float> ResampleChannel(std::span<const Sample> samples, Channel channel, double step_ms,
                                   std::size_t points) {
  const auto readable = std::find_if(samples.begin(), samples.end(), [&](const Sample& s) {
    return std::isfinite(ChannelValue(s, channel));
  });
  if (readable == samples.end()) return {};
  std::vector<float> grid(points);
  float held = ChannelValue(*readable, channel);
  const double first = samples.front().time;
  std::size_t latest = 0;  // the latest sample at or before the grid time
  for (std::size_t k = 0; k < points; ++k) {
    // Computed from k rather than summed, so rounding does not build up.
    const double t = first + static_cast<double>(k) * step_ms;
    // Several samples can fall within one step; the last finite one wins. `latest` only moves
    // forward, so the samples are walked once.
    while (latest + 1 < samples.size() && samples[latest + 1].time <= t) {
      ++latest;
      const float v = ChannelValue(samples[latest], channel);
      if (std::isfinite(v)) held = v;
    }
    grid[k] = held;
  }
  return grid;
}

FilteredStretch FilterStretch(std::span<const Sample> samples) {
  FilteredStretch stretch;
  if (samples.empty()) return stretch;
  stretch.first_time_ms = samples.front().time;
  stretch.points = GridPoints(samples, kGridStepMs);
  for (std::size_t a = 0; a < kAcceptanceAxes.size(); ++a) {
    stretch.axes[a] = ResampleChannel(samples, kAcceptanceAxes[a], kGridStepMs, stretch.points);
    FilterFromRest(CheckLowPass(), stretch.axes[a]);
  }
  return stretch;
}

std::vector<std::span<const Sample>> SplitLongStretch(std::span<const Sample> samples) {
  std::vector<std::span<const Sample>> pieces;
  std::size_t first = 0;
  // Runs one past the last index to emit the final piece; empty input yields no pieces.
  for (std::size_t k = 1; k <= samples.size(); ++k) {
    if (k == samples.size() ||
        std::int64_t{samples[k].time} - samples[first].time > kMaxStretchMs) {
      pieces.push_back(samples.subspan(first, k - first));
      first = k;
    }
  }
  return pieces;
}

}  // namespace kestrova
