/*
 * Finds the time shift that best lines up two rides by correlating their speed traces.
 * BestSpeedShift searches the whole allowed range on a coarse grid, searches again on the fine
 * grid around the coarse winner, and refines the result to a fraction of a step. Without a usable
 * correlation it returns a default RideShift; a weak one sets `tried` and the correlation but not
 * `matched`.
 */
#include "acceptance/ride_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "acceptance/filtered_stretch.h"
#include "acceptance/low_pass.h"

namespace kestrova {
namespace {

constexpr int kCoarseFactor = 16;  // coarse grid steps of 16 fine ones: 250 ms
constexpr double kCoarseStepMs = kGridStepMs * kCoarseFactor;

// A ride's speed on a grid, over its first 12 hours at most (as far as the check's grids go).
std::vector<float> SpeedTrace(std::span<const Sample> samples, double step_ms) {
  // The extra one counts the grid value at time 0.
  const auto most = static_cast<std::size_t>(static_cast<double>(kMaxStretchMs) / step_ms) + 1;
  return ResampleChannel(samples, kSpeed, step_ms, std::min(GridPoints(samples, step_ms), most));
}

// r of a[i] against b[i + shift] over their overlap; nullopt when the overlap is too short or a
// trace is constant there.
std::optional<double> Correlation(const std::vector<float>& a, const std::vector<float>& b,
                                  long shift) {
  const long n_a = static_cast<long>(a.size()), n_b = static_cast<long>(b.size());
  // Keeps both i and i + shift in range. With 100 and 80 values, shift 30 gives i = 0 to 49 and
  // shift -30 gives i = 30 to 99.
  const long from = std::max(0L, -shift), to = std::min(n_a, n_b - shift);
  const long overlap = to - from;
  // At least half of the shorter trace must overlap, since a short overlap can correlate well by
  // chance. Traces that do not meet give a negative overlap and end here too.
  if (overlap < 2 || 2 * overlap < std::min(n_a, n_b)) return std::nullopt;
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (long i = from; i < to; ++i) {
    const double x = a[static_cast<std::size_t>(i)], y = b[static_cast<std::size_t>(i + shift)];
    sa += x;
    sb += y;
    saa += x * x;
    sbb += y * y;
    sab += x * y;
  }
  const double n = static_cast<double>(overlap);
  const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
  // Rounding can leave a constant trace with a tiny variance, even a negative one, so the test
  // uses a threshold that scales with n instead of 0.
  if (va <= 1e-12 * n || vb <= 1e-12 * n) return std::nullopt;
  return (sab - sa * sb / n) / std::sqrt(va * vb);
}

struct Best {
  long shift = 0;
  // Below any possible correlation, so the first one computed is taken.
  double r = -2;
  bool found = false;
};

Best Search(const std::vector<float>& a, const std::vector<float>& b, long from, long to) {
  Best best;
  for (long shift = from; shift <= to; ++shift) {
    // The strict comparison keeps the lowest shift among equals.
    if (const auto r = Correlation(a, b, shift); r && *r > best.r) best = {shift, *r, true};
  }
  return best;
}

}  // namespace

RideShift BestSpeedShift(std::span<const Sample> first, std::span<const Sample> later) {
  if (first.empty() || later.empty()) return {};
  const std::vector<float> coarse_a = SpeedTrace(first, kCoarseStepMs);
  const std::vector<float> coarse_b = SpeedTrace(later, kCoarseStepMs);
  if (coarse_a.empty() || coarse_b.empty()) return {};
  const long coarse_limit = static_cast<long>(kMaxRideShiftMs / kCoarseStepMs);
  const Best coarse = Search(coarse_a, coarse_b, -coarse_limit, coarse_limit);
  if (!coarse.found) return {};

  const std::vector<float> a = SpeedTrace(first, kGridStepMs);
  const std::vector<float> b = SpeedTrace(later, kGridStepMs);
  const long fine_limit = coarse_limit * kCoarseFactor;
  const long centre = coarse.shift * kCoarseFactor;
  // One coarse step to either side, within the overall limit: a coarse shift of 3 is 48 fine
  // steps, so 32 to 64 are tried.
  const Best fine = Search(a, b, std::max(-fine_limit, centre - kCoarseFactor),
                           std::min(fine_limit, centre + kCoarseFactor));
  if (!fine.found) return {};

  RideShift result;
  result.tried = true;
  result.correlation = fine.r;
  if (fine.r < kGoodSpeedMatch) return result;
  double shift = static_cast<double>(fine.shift);
  const auto before = Correlation(a, b, fine.shift - 1), after = Correlation(a, b, fine.shift + 1);
  if (before && after) {
    const double curvature = *before - 2 * fine.r + *after;
    // The vertex of the parabola through the three correlations. With 0.90, 0.96 and 0.94 the
    // curvature is -0.08 and the offset 0.5 x -0.04 / -0.08 = 0.25 step, about 3.9 ms. Only a
    // negative curvature has a peak.
    if (curvature < 0) shift += std::clamp(0.5 * (*before - *after) / curvature, -0.5, 0.5);
  }
  result.matched = true;
  // The fraction can push a shift at the edge past the limit, hence the clamp. A positive shift
  // means the same speeds come later in `later`, each ride timed from its first sample.
  result.shift_ms = std::clamp(shift * kGridStepMs, -kMaxRideShiftMs, kMaxRideShiftMs);
  return result;
}

}  // namespace kestrova
