// Feeds arbitrary bytes to the journal reader as a journal cut anywhere: it must take exactly the
// whole records after the count field (at most the store's million), put each decoded into its
// slot, repeat the last in the slot after them (zero without one) and touch no slot beyond it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <sstream>
#include <string>

#include "storage/recording_file.h"
#include "storage/ride_journal.h"

namespace {

using kestrova::Sample;
using kestrova::SampleStore;

constexpr std::size_t kRecordBytes = kestrova::kSampleRecordBytes;
constexpr std::size_t kCountBytes = kestrova::kCountFieldBytes;
const Sample kUntouched{0x5A5A5A5A, -1.5f, 2.5f, -3.5f, 4.5f};

void Check(bool condition) {
  if (!condition) std::abort();
}

SampleStore& Store() {
  static SampleStore* store = new SampleStore;
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SampleStore& store = Store();
  const std::size_t whole =
      size < kCountBytes
          ? 0
          : std::min<std::size_t>((size - kCountBytes) / kRecordBytes, kestrova::kMaxSamples);
  for (std::size_t k = 0; k < whole + 2 && k < kestrova::kStoreSlots; ++k) {
    store.slots[k] = kUntouched;
  }
  store.count = -3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Check(kestrova::ReadJournal(in, store) == static_cast<std::int32_t>(whole));
  Check(store.count == static_cast<std::int32_t>(whole));
  for (std::size_t k = 0; k < whole; ++k) {
    const Sample read = kestrova::DecodeSample(std::span<const std::uint8_t, kRecordBytes>(
        data + kCountBytes + k * kRecordBytes, kRecordBytes));
    Check(std::memcmp(&store.slots[k], &read, sizeof read) == 0);
  }
  const Sample pending = whole > 0 ? store.slots[whole - 1] : Sample{};
  Check(std::memcmp(&store.slots[whole], &pending, sizeof pending) == 0);
  if (whole + 1 < kestrova::kStoreSlots) {
    Check(std::memcmp(&store.slots[whole + 1], &kUntouched, sizeof kUntouched) == 0);
  }
  return 0;
}
