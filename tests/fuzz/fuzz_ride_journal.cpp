// Feeds arbitrary bytes to the journal reader: a journal of today's layout must give exactly the
// whole records after its count field (at most the store's million), bytes of no journal's layout
// no sample and a "dropped", and any input no more samples than it has 20-byte pieces; the slot
// after the samples repeats the last (zero without one) and, but for the samples a marked
// journal's cut took back, no slot beyond it is touched.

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
  // At most one sample per 20 bytes after the first four, whatever the layout.
  const std::size_t most =
      size < kCountBytes
          ? 0
          : std::min<std::size_t>((size - kCountBytes) / kRecordBytes, kestrova::kMaxSamples);
  for (std::size_t k = 0; k < most + 2 && k < kestrova::kStoreSlots; ++k) {
    store.slots[k] = kUntouched;
  }
  store.count = -3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const kestrova::JournalReading reading = kestrova::ReadJournal(in, store);
  const auto taken = static_cast<std::size_t>(reading.samples);
  Check(reading.samples >= 0 && taken <= most);
  Check(store.count == reading.samples);
  const bool marked = size >= kCountBytes && std::memcmp(data, "KJNL", 4) == 0;
  const bool count_layout =
      size >= kCountBytes && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0;
  if (count_layout) {
    // Today's layout is read as it always was: every whole record after the count field.
    Check(taken == most);
    for (std::size_t k = 0; k < taken; ++k) {
      const Sample read = kestrova::DecodeSample(std::span<const std::uint8_t, kRecordBytes>(
          data + kCountBytes + k * kRecordBytes, kRecordBytes));
      Check(std::memcmp(&store.slots[k], &read, sizeof read) == 0);
    }
  } else if (!marked) {
    Check(taken == 0);  // no journal's layout: nothing is a ride
    Check(reading.dropped == (size >= kCountBytes));
  }
  const Sample pending = taken > 0 ? store.slots[taken - 1] : Sample{};
  Check(std::memcmp(&store.slots[taken], &pending, sizeof pending) == 0);
  // A marked journal's cut leaves the samples it cut off in their slots; no other input does.
  if (!marked && taken + 1 < kestrova::kStoreSlots) {
    Check(std::memcmp(&store.slots[taken + 1], &kUntouched, sizeof kUntouched) == 0);
  }
  return 0;
}
