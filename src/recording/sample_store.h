#pragma once
// The sample store: one recording in memory, allocated once at its full size and never grown.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "channels/channels.h"

namespace kestrova {

// One reading; the record of the recording file too (20 bytes, written field by field).
struct Sample {
  std::int32_t time = 0;  // milliseconds since the recording started
  float vertical = 0;
  float lateral = 0;
  float acceleration = 0;
  float speed = 0;
};

// The value of `channel` in `s`.
inline float ChannelValue(const Sample& s, Channel channel) {
  switch (channel) {
    case kVertical:
      return s.vertical;
    case kLateral:
      return s.lateral;
    case kAcceleration:
      return s.acceleration;
    default:
      return s.speed;
  }
}

inline constexpr std::int32_t kMaxSamples = 1'000'000;
inline constexpr std::int32_t kStoreSlots = kMaxSamples + 1;  // the samples plus the pending slot

// Zeroed memory for `n` objects of T from calloc: a store's 24 MB come as fresh zero pages from
// the system, not written over with zeros first (a command on a recording pays for that once per
// run). T must be valid as all-zero bytes.
struct FreeDeleter {
  void operator()(void* memory) const { std::free(memory); }
};
template <typename T>
using ZeroedArray = std::unique_ptr<T[], FreeDeleter>;
template <typename T>
ZeroedArray<T> MakeZeroedArray(std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  void* memory = std::calloc(n, sizeof(T));
  if (memory == nullptr) throw std::bad_alloc();
  return ZeroedArray<T>(static_cast<T*>(memory));
}

// Slots 0 .. count-1 are the samples; slot `count` is the pending slot, which every recording
// pass writes before it is tested. Slots above it keep whatever they held.
struct SampleStore {
  SampleStore()
      : slots(MakeZeroedArray<Sample>(kStoreSlots)),
        distance(MakeZeroedArray<float>(kStoreSlots)) {}

  ZeroedArray<Sample> slots;    // kStoreSlots entries, zero at start
  std::int32_t count = 0;       // the number of samples, kept in 0 .. kMaxSamples
  ZeroedArray<float> distance;  // the distance travelled up to each slot, indexed like them

  Sample& PendingSlot() { return slots[count]; }
  const Sample& PendingSlot() const { return slots[count]; }
  // The count as far as it lies inside the store: a count set out of range elsewhere must never
  // make a reader or a writer go past the last slot.
  std::int32_t CountInStore() const { return std::clamp(count, std::int32_t{0}, kMaxSamples); }
};

}  // namespace kestrova
