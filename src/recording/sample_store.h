#pragma once
// The sample store: one recording in memory, allocated once at its full size and never grown.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kestrova {

// One reading; the record of the recording file too (20 bytes, written field by field).
struct Sample {
  std::int32_t time = 0;  // milliseconds since the recording started
  float vertical = 0;
  float lateral = 0;
  float acceleration = 0;
  float speed = 0;
};

inline constexpr std::int32_t kMaxSamples = 1'000'000;
inline constexpr std::int32_t kStoreSlots = kMaxSamples + 1;  // the samples plus the pending slot

// Slots 0 .. count-1 are the samples; slot `count` is the pending slot, which every recording
// pass writes before it is tested. Slots above it keep whatever they held.
struct SampleStore {
  SampleStore()
      : slots(std::make_unique<Sample[]>(kStoreSlots)),
        distance(std::make_unique<float[]>(kStoreSlots)) {}

  std::unique_ptr<Sample[]> slots;    // kStoreSlots entries, zero at start
  std::int32_t count = 0;             // the number of samples, kept in 0 .. kMaxSamples
  std::unique_ptr<float[]> distance;  // the distance travelled up to each slot, indexed like them

  Sample& PendingSlot() { return slots[count]; }
  const Sample& PendingSlot() const { return slots[count]; }
  // The count as far as it lies inside the store: a count set out of range elsewhere must never
  // make a reader or a writer go past the last slot.
  std::int32_t CountInStore() const { return std::clamp(count, std::int32_t{0}, kMaxSamples); }
};

}  // namespace kestrova
