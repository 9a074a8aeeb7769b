#include "recording/store_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every float operation here must round to 32 bits at each step. On 32-bit x86 that holds only
// with SSE2 maths; x87 code keeps running totals at 80 bits and the distances come out different.
#if (defined(__i386__) || defined(_M_IX86)) && !defined(__SSE2_MATH__) && \
    !(defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#error "32-bit x86 needs SSE2 maths (-msse2 -mfpmath=sse) for floats that round as on x86-64"
#endif

namespace kestrova {
namespace {

// Feet per millisecond at 1 mph and metres per millisecond at 1 kph, as 32-bit floats.
constexpr float kFeetPerMsPerMph = 0.0014666667f;
constexpr float kMetresPerMsPerKph = 0.00027777778f;

// Milliseconds between two sample times in wrapping 32-bit arithmetic, without signed overflow.
std::int32_t WrappedInterval(std::int32_t from, std::int32_t to) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}

// Rounds to the nearest float as IEEE arithmetic does: beyond the float range that is an
// infinity (a plain conversion of such a double is undefined in C++).
float RoundToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax || value < -kMax) {
    // Values just past the largest float still round down to it.
    const float nearest = static_cast<float>(std::clamp(value, -kMax, kMax));
    const double halfway = kMax + std::ldexp(1.0, 103);  // half a float step above the largest
    if (std::fabs(value) < halfway) return nearest;
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace

bool SameG(const Sample& a, const Sample& b) {
  return a.vertical == b.vertical && a.lateral == b.lateral && a.acceleration == b.acceleration;
}

void CompactSamples(SampleStore& store) {
  const std::int32_t count = store.CountInStore();
  if (count == 0) return;
  Sample* slots = store.slots.get();
  // Elements are read before anything at or above their index is written (the write index never
  // passes the read index), but the left neighbour may already be overwritten: keep its original.
  Sample left = slots[0];
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const Sample current = slots[k];
    // The pending slot at the very top has no right neighbour: it counts as different.
    const bool has_right = k < kMaxSamples;
    const bool inside_run = has_right && SameG(current, left) && SameG(current, slots[k + 1]);
    if (!inside_run) slots[++kept] = current;
    left = current;
  }
  store.count = kept;
}

float DistanceStep(const Sample& from, const Sample& to, bool mph) {
  const double factor = mph ? kFeetPerMsPerMph : kMetresPerMsPerKph;
  const std::int32_t dt = WrappedInterval(from.time, to.time);
  return RoundToFloat(static_cast<double>(from.speed) * factor * dt);
}

void ComputeDistance(SampleStore& store, bool mph) {
  const std::int32_t count = store.CountInStore();
  const Sample* slots = store.slots.get();
  float* distance = store.distance.get();
  float total = 0;
  distance[0] = total;
  for (std::int32_t k = 1; k <= count; ++k) {
    total += DistanceStep(slots[k - 1], slots[k], mph);
    distance[k] = total;
  }
}

void CutEnd(SampleStore& store, std::int32_t position) {
  if (position < 0 || position > store.CountInStore()) return;
  store.count = position;
}

}  // namespace kestrova
