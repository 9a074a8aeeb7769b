/*
 * Turns a sample store into the bytes of a recording and back: a 4-byte count, then one fixed-size
 * record for each of slots 0 to count, so one record more than there are samples. Reading runs
 * through RecordingReader, which takes pieces of any length through Feed and writes straight into
 * the store; Finish must follow the last piece, since it zeroes what a short file lacks and names
 * the outcome. Stream and file writing share ForEachRecordingChunk. The helpers for short files
 * decide whether missing samples stay as zeros or the store ends at the last whole one.
 */
#include "storage/recording_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <vector>

#include "text/format.h"

namespace kestrova {
namespace {

// Shifts fix the byte order as lowest byte first on any machine: 0x01020304 is written as 04 03 02
// 01.
void PutU32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
}

// Each byte is widened to 32 unsigned bits before its shift; left as promoted ints, a top byte of
// 0x80 or more would be shifted into the sign bit.
std::uint32_t GetU32(const std::uint8_t* in) {
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
         std::uint32_t{in[3]} << 24;
}

// Whole records per encoded chunk: about 400 kB, large enough that the per-chunk cost vanishes.
constexpr std::size_t kRecordsPerChunk = 20'000;

}  // namespace

// Floats travel as their bit patterns, so nothing is rounded. DecodeSample must mirror these
// offsets exactly: partial records are patched by encoding a slot, changing some bytes and
// decoding it again.
void EncodeSample(const Sample& sample, std::span<std::uint8_t, kSampleRecordBytes> out) {
  PutU32(out.data(), static_cast<std::uint32_t>(sample.time));
  PutU32(out.data() + 4, std::bit_cast<std::uint32_t>(sample.vertical));
  PutU32(out.data() + 8, std::bit_cast<std::uint32_t>(sample.lateral));
  PutU32(out.data() + 12, std::bit_cast<std::uint32_t>(sample.acceleration));
  PutU32(out.data() + 16, std::bit_cast<std::uint32_t>(sample.speed));
}

Sample DecodeSample(std::span<const std::uint8_t, kSampleRecordBytes> in) {
  Sample s;
  s.time = static_cast<std::int32_t>(GetU32(in.data()));
  s.vertical = std::bit_cast<float>(GetU32(in.data() + 4));
  s.lateral = std::bit_cast<float>(GetU32(in.data() + 8));
  s.acceleration = std::bit_cast<float>(GetU32(in.data() + 12));
  s.speed = std::bit_cast<float>(GetU32(in.data() + 16));
  return s;
}

// The cap at count keeps the extra record after the last sample from being counted. With 20-byte
// records and a count of 10, 75 record bytes hold 3 samples, while 220 bytes hold 11 records but
// still give 10.
std::int32_t SamplesHeld(const LoadResult& result) {
  if (!CountTaken(result.outcome)) return 0;
  const std::uint64_t whole_records = result.record_bytes / kSampleRecordBytes;
  return whole_records < static_cast<std::uint64_t>(result.count)
             ? static_cast<std::int32_t>(whole_records)
             : result.count;
}

// Changes the store only when samples are missing. A file that lacks just the slot after its
// samples keeps its count, and so does any other use, where the missing samples remain as the
// zeros Finish left.
void ApplyShortFileUse(SampleStore& store, const LoadResult& result, ShortFileUse use) {
  if (use == ShortFileUse::kSamplesHeld && result.outcome == LoadOutcome::kShort &&
      SamplesHeld(result) < result.count) {
    EndAtWholeSamples(store, SamplesHeld(result));
  }
}

// `use` has to be the one given to ApplyShortFileUse, or the message tells of a store that does
// not exist.
std::string DescribeLoad(const LoadResult& result, ShortFileUse use) {
  const bool held_only = use == ShortFileUse::kSamplesHeld;
  switch (result.outcome) {
    case LoadOutcome::kLoaded:
      return FormatText("loaded %d samples", {result.count});
    case LoadOutcome::kShort: {
      const long long whole = SamplesHeld(result);
      if (whole < result.count) {
        return FormatText(held_only ? "the file holds only %d of the %d samples it announces; "
                                      "only those are used"
                                    : "the file holds only %d of the %d samples it announces; "
                                      "the rest read as zero",
                          {whole, result.count});
      }
      // Reached when every sample is there but the record after them is cut: for a count of 10,
      // from 200 to 219 record bytes.
      return FormatText(held_only ? "the file holds its %d samples but not the whole slot "
                                    "after them; the samples are used"
                                  : "the file holds its %d samples but not the whole slot "
                                    "after them; it reads as zero",
                        {result.count});
    }
    case LoadOutcome::kTooShortForCount:
      return "the file is shorter than the 4-byte count a recording starts with";
    case LoadOutcome::kCountOutOfRange:
      return FormatText("its sample count %d lies outside 0 .. %d", {result.count, kMaxSamples});
    case LoadOutcome::kCannotOpen:
      return "the file cannot be opened";
    case LoadOutcome::kNotAFile:
      return "this is a device or a pipe, not a recording file";
  }
  return "unknown outcome";
}

// Shortens the store to `held` samples for the life of this object. EndAtWholeSamples overwrites
// only the slot at `held` and the count, so saving these two is enough to undo it. A negative
// `held`, or one not below the count, changes nothing.
SamplesHeldView::SamplesHeldView(SampleStore& store, std::int32_t held)
    : store_(store), count_(store.count), held_(held), active_(held >= 0 && held < store.count) {
  if (!active_) return;
  slot_ = store.slots[held];
  EndAtWholeSamples(store, held);
}

// The store must outlive the view, and a count set in the meantime is overwritten here.
SamplesHeldView::~SamplesHeldView() {
  if (!active_) return;
  store_.slots[held_] = slot_;
  store_.count = count_;
}

// A count of 3 asks for 4 records, 80 bytes; after 50 of them 30 are still wanted. A count of 0
// still wants one record, and a rejected count wants nothing, which ends the loops in Feed and
// ReadRecording.
std::uint64_t RecordingReader::BytesWanted() const {
  if (count_rejected_) return 0;
  if (!count_valid_) return kCountFieldBytes - count_bytes_read_;
  const std::uint64_t record_bytes = (std::uint64_t(count_) + 1) * kSampleRecordBytes;
  return record_bytes - record_bytes_read_;
}

// Pieces may split the count or a record anywhere; bytes beyond the wanted ones are ignored.
void RecordingReader::Feed(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty() && BytesWanted() > 0) {
    if (!count_valid_) {
      const std::size_t take = std::min(bytes.size(), kCountFieldBytes - count_bytes_read_);
      std::memcpy(count_bytes_ + count_bytes_read_, bytes.data(), take);
      count_bytes_read_ += take;
      bytes = bytes.subspan(take);
      if (count_bytes_read_ == kCountFieldBytes) TakeCount();
    } else {
      const std::size_t take =
          static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), BytesWanted()));
      TakeRecordBytes(bytes.first(take));
      bytes = bytes.subspan(take);
    }
  }
}

// The range check comes before the store is touched, so a rejected count leaves it as it was. It
// also bounds each slot index used later.
void RecordingReader::TakeCount() {
  count_ = static_cast<std::int32_t>(GetU32(count_bytes_));
  if (count_ < 0 || count_ > kMaxSamples) {
    count_rejected_ = true;
    return;
  }
  count_valid_ = true;
  store_.count = count_;
}

void RecordingReader::TakeRecordBytes(std::span<const std::uint8_t> bytes) {
  // `bytes` never reaches past record `count_`, which is at most the store's last slot.
  while (!bytes.empty()) {
    // After 50 record bytes the next byte belongs to slot 2 at offset 10, and at most 10 bytes are
    // taken to complete that record.
    const std::size_t slot = static_cast<std::size_t>(record_bytes_read_ / kSampleRecordBytes);
    const std::size_t offset = static_cast<std::size_t>(record_bytes_read_ % kSampleRecordBytes);
    const std::size_t take = std::min(bytes.size(), kSampleRecordBytes - offset);
    if (offset == 0 && take == kSampleRecordBytes) {
      store_.slots[slot] = DecodeSample(bytes.first<kSampleRecordBytes>());
    } else {
      // Part of a record: the bytes the file has replace the same bytes of the slot's image.
      std::uint8_t image[kSampleRecordBytes];
      // Starting from the slot's present image keeps the bytes an earlier piece put there. Those
      // not yet read are stale until the next piece or ZeroUnreadRecords replaces them.
      EncodeSample(store_.slots[slot], image);
      std::memcpy(image + offset, bytes.data(), take);
      store_.slots[slot] = DecodeSample(image);
    }
    record_bytes_read_ += take;
    bytes = bytes.subspan(take);
  }
}

LoadResult RecordingReader::Finish() {
  LoadResult result;
  result.record_bytes = record_bytes_read_;
  if (count_bytes_read_ < kCountFieldBytes) {
    result.outcome = LoadOutcome::kTooShortForCount;
    return result;
  }
  result.count = static_cast<std::int32_t>(GetU32(count_bytes_));
  // Tested before BytesWanted, which is 0 for a rejected count too and would make it look loaded.
  if (count_rejected_) {
    result.outcome = LoadOutcome::kCountOutOfRange;
  } else if (BytesWanted() == 0) {
    result.outcome = LoadOutcome::kLoaded;
  } else {
    result.outcome = LoadOutcome::kShort;
    ZeroUnreadRecords();
  }
  return result;
}

void RecordingReader::ZeroUnreadRecords() {
  // What the file lacks of records 0 .. count reads as zero, as in a fresh store, never as what
  // an earlier recording left there. A partial record keeps the bytes it has.
  std::size_t slot = static_cast<std::size_t>(record_bytes_read_ / kSampleRecordBytes);
  // With a count of 3 and 50 bytes read, slot 2 keeps its first 10 bytes and loses the rest, then
  // slot 3 is cleared whole.
  if (const std::size_t offset = record_bytes_read_ % kSampleRecordBytes; offset != 0) {
    std::uint8_t image[kSampleRecordBytes];
    EncodeSample(store_.slots[slot], image);
    std::fill(image + offset, image + kSampleRecordBytes, std::uint8_t{0});
    store_.slots[slot++] = DecodeSample(image);
  }
  // Up to a million slots: cleared as bytes, since all-zero bytes are a zero sample.
  static_assert(std::is_trivially_copyable_v<Sample>);
  const std::size_t end = static_cast<std::size_t>(count_) + 1;
  // False when the partial record was the last one, as nothing lies beyond it to clear.
  if (slot < end) {
    std::memset(static_cast<void*>(&store_.slots[slot]), 0, (end - slot) * sizeof(Sample));
  }
}

// The slot after the last sample repeats that sample: ending at 3 copies slot 2 into slot 3.
// Ending at 0 leaves a zero sample in slot 0.
void EndAtWholeSamples(SampleStore& store, std::int32_t whole) {
  whole = std::clamp(whole, std::int32_t{0}, kMaxSamples);
  store.slots[whole] = whole > 0 ? store.slots[whole - 1] : Sample{};
  store.count = whole;
}

// The buffer is reused for every chunk, so `sink` must finish with the bytes before it returns;
// returning false stops the walk.
bool ForEachRecordingChunk(const SampleStore& store,
                           const std::function<bool(std::span<const std::uint8_t>)>& sink,
                           std::size_t slots) {
  slots = std::min(slots, static_cast<std::size_t>(kStoreSlots));
  std::vector<std::uint8_t> buffer(kCountFieldBytes + kRecordsPerChunk * kSampleRecordBytes);
  PutU32(buffer.data(), static_cast<std::uint32_t>(store.count));
  std::size_t used = kCountFieldBytes;  // the first chunk carries the count
  std::size_t slot = 0;
  while (slot < slots) {
    const std::size_t records = std::min(kRecordsPerChunk, slots - slot);
    for (std::size_t i = 0; i < records; ++i) {
      EncodeSample(store.slots[slot + i],
                   std::span<std::uint8_t, kSampleRecordBytes>(
                       buffer.data() + used + i * kSampleRecordBytes, kSampleRecordBytes));
    }
    used += records * kSampleRecordBytes;
    if (!sink(std::span<const std::uint8_t>(buffer.data(), used))) return false;
    slot += records;
    // Later chunks start at the front of the buffer, without the count.
    used = 0;
  }
  return true;
}

LoadResult ReadRecording(std::istream& in, SampleStore& store) {
  RecordingReader reader(store);
  std::vector<char> buffer(kRecordsPerChunk * kSampleRecordBytes);
  while (reader.BytesWanted() > 0 && in) {
    // Asking for no more than is wanted leaves whatever follows the recording unread in the
    // stream.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), reader.BytesWanted()));
    in.read(buffer.data(), static_cast<std::streamsize>(want));
    // A read that meets the end fails the stream yet may have delivered bytes; they are fed before
    // the loop ends.
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    reader.Feed(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(buffer.data()), got));
  }
  return reader.Finish();
}

LoadResult LoadRecordingFile(const std::filesystem::path& path, SampleStore& store) {
  // Opening a pipe with no writer waits for ever, and a device is read as no file holds it.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A path whose status cannot be had passes this test, and the attempt to open it decides.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    return LoadResult{LoadOutcome::kNotAFile};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return LoadResult{};
  return ReadRecording(in, store);
}

bool WriteRecording(std::ostream& out, const SampleStore& store) {
  return ForEachRecordingChunk(store, [&out](std::span<const std::uint8_t> chunk) {
    out.write(reinterpret_cast<const char*>(chunk.data()),
              static_cast<std::streamsize>(chunk.size()));
    return static_cast<bool>(out);
  });
}

SaveResult SaveRecordingFile(const std::filesystem::path& path, const SampleStore& store,
                             const AtomicFileSystem& system, std::size_t slots) {
  SaveResult result;
  std::unique_ptr<AtomicFile> file = AtomicFile::Open(path, result.error, system);
  if (!file) return result;
  // The sink goes on regardless of how a write went; success is judged by Commit alone.
  ForEachRecordingChunk(
      store,
      [&file](std::span<const std::uint8_t> chunk) {
        file->Write(chunk.data(), chunk.size());
        return true;
      },
      slots);
  result.ok = file->Commit(result.error);
  return result;
}

}  // namespace kestrova
