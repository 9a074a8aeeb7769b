// Feeds arbitrary bytes, in pieces of sizes taken from the input, to the recording file reader:
// it must never write past the store, must take the count only when it lies in 0 .. 1,000,000
// (and otherwise leave it as it was), must put exactly the bytes it read into slots 0 .. count,
// zero what the input lacked of them, and touch no slot beyond them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "storage/recording_file.h"

namespace {

using kestrova::Sample;
using kestrova::SampleStore;

constexpr std::int32_t kCountBefore = 7;
constexpr std::size_t kRecordBytes = kestrova::kSampleRecordBytes;
constexpr std::size_t kCountBytes = kestrova::kCountFieldBytes;

// Every slot that a check looks at holds this before each input.
Sample Pattern(std::size_t slot) {
  return Sample{static_cast<std::int32_t>(0x5A5A0000u + slot), -1.5f, 2.5f, -3.5f, 4.5f};
}

bool SameBytes(const Sample& a, const Sample& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

SampleStore& Store() {
  static SampleStore* store = [] {
    auto* s = new SampleStore;
    for (std::size_t k = 0; k < kestrova::kStoreSlots; ++k) s->slots[k] = Pattern(k);
    return s;
  }();
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SampleStore& store = Store();
  store.count = kCountBefore;
  // The first byte chooses the piece size (1 .. 256 bytes; 0 feeds everything at once).
  const std::size_t piece = data[0] == 0 ? size : data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  // The checks look at the slots the input covers and two more; only those need the pattern (a
  // short file with a large count zeroes up to a million slots, which nothing looks at).
  const std::uint64_t available = file.size() > kCountBytes ? file.size() - kCountBytes : 0;
  const std::size_t checked =
      std::min<std::size_t>(available / kRecordBytes + 2, kestrova::kStoreSlots);
  for (std::size_t k = 0; k < checked; ++k) store.slots[k] = Pattern(k);

  kestrova::RecordingReader reader(store);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    reader.Feed(file.subspan(at, std::min(piece, file.size() - at)));
  }
  const kestrova::LoadResult result = reader.Finish();

  std::int32_t file_count = 0;
  if (file.size() >= kCountBytes) std::memcpy(&file_count, file.data(), kCountBytes);
  const bool in_range =
      file.size() >= kCountBytes && file_count >= 0 && file_count <= kestrova::kMaxSamples;
  Check(kestrova::CountTaken(result.outcome) == in_range);
  Check(store.count == (in_range ? file_count : kCountBefore));
  Check(store.count >= 0 && store.count <= kestrova::kMaxSamples);

  // The bytes read are exactly those of records 0 .. count that the input holds.
  const std::uint64_t wanted = in_range ? (std::uint64_t(file_count) + 1) * kRecordBytes : 0;
  Check(result.record_bytes == (in_range ? std::min(wanted, available) : 0));
  Check(result.outcome != kestrova::LoadOutcome::kLoaded || result.record_bytes == wanted);

  // Whole records hold the decoded input; a partial one its bytes over zeros; the slots after it
  // up to the count are zero, and the slot after the count keeps its pattern.
  const std::size_t whole = static_cast<std::size_t>(result.record_bytes / kRecordBytes);
  const std::size_t partial = static_cast<std::size_t>(result.record_bytes % kRecordBytes);
  for (std::size_t k = 0; k < whole; ++k) {
    const auto record = file.subspan(kCountBytes + k * kRecordBytes).first<kRecordBytes>();
    Check(SameBytes(store.slots[k], kestrova::DecodeSample(record)));
  }
  if (partial > 0) {
    std::uint8_t image[kRecordBytes] = {};
    std::memcpy(image, file.data() + kCountBytes + whole * kRecordBytes, partial);
    Check(SameBytes(store.slots[whole], kestrova::DecodeSample(image)));
  }
  const std::size_t written = in_range ? static_cast<std::size_t>(file_count) + 1 : whole;
  for (std::size_t k = whole + (partial > 0 ? 1 : 0); k < std::min(written, checked); ++k) {
    Check(SameBytes(store.slots[k], Sample{}));
  }
  for (std::size_t k = written; k < checked; ++k) Check(SameBytes(store.slots[k], Pattern(k)));
  return 0;
}
