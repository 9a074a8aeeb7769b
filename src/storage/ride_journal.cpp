/*
 * Turns samples into checksummed journal blocks that a background thread writes, and replays such
 * a journal into a sample store. On the caller's side, Append and TruncateTo encode blocks and
 * Queue puts them on a list shared under a mutex. Run takes the whole list at once and does the
 * file work outside that lock. ReadJournal replays blocks in file order and stops at the first
 * that is incomplete or does not check, keeping what came before. The fault text belongs to the
 * thread until Finish has joined it.
 */
#include "storage/ride_journal.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <utility>

#include "storage/recording_file.h"
#include "text/checksum.h"

namespace kestrova {
namespace {

constexpr std::uint8_t kJournalMarker[4] = {'K', 'J', 'N', 'L'};
constexpr std::uint32_t kJournalVersion = 1;
constexpr std::uint8_t kBlockMarker[4] = {'K', 'B', 'L', 'K'};
constexpr std::uint32_t kSamplesBlock = 1;
constexpr std::uint32_t kCutBlock = 2;
constexpr std::size_t kHeaderBytes = 8;        // marker and version
constexpr std::size_t kBlockHeaderBytes = 20;  // marker, kind, first, n, CRC-32

void PutU32(std::uint8_t* out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t GetU32(const std::uint8_t* in) {
  // Each byte is widened to unsigned 32 bits before its shift; as a plain int, a top byte of 0x80
  // or more would be shifted into the sign bit.
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
         std::uint32_t{in[3]} << 24;
}

// Reads up to `size` bytes into `out`; how many came.
std::size_t ReadUpTo(std::istream& in, std::uint8_t* out, std::size_t size) {
  // A short read also puts the stream in a failed state, so later reads yield 0 bytes; callers
  // need to test only the count.
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount());
}

bool MoreToRead(std::istream& in) {
  return in.good() && in.peek() != std::istream::traits_type::eof();
}

Sample RecordAt(const std::uint8_t* bytes) {
  return DecodeSample(std::span<const std::uint8_t, kSampleRecordBytes>(bytes, kSampleRecordBytes));
}

// The layout written before the marker: a count of 0 and records, as the recording file's.
JournalReading ReadCountLayout(std::istream& in, SampleStore& store) {
  JournalReading reading;
  std::uint8_t record[kSampleRecordBytes];
  // The limit is tested first, so a full store consumes no further record and MoreToRead can still
  // see it. A partial last record is discarded without counting as dropped.
  while (reading.samples < kMaxSamples &&
         ReadUpTo(in, record, kSampleRecordBytes) == kSampleRecordBytes) {
    store.slots[reading.samples++] = RecordAt(record);
  }
  reading.dropped = reading.samples == kMaxSamples && MoreToRead(in);
  return reading;
}

JournalReading ReadBlocks(std::istream& in, SampleStore& store) {
  JournalReading reading;
  std::uint64_t read_bytes = kHeaderBytes;
  std::vector<std::uint8_t> records;
  for (;;) {
    std::uint8_t header[kBlockHeaderBytes];
    const std::size_t got = ReadUpTo(in, header, kBlockHeaderBytes);
    if (got == 0) return reading;  // the end, after a whole block
    // A block cut short is the hand-over a kill interrupted: nothing after it was written.
    if (got < kBlockHeaderBytes) return reading;
    const std::uint32_t kind = GetU32(header + 4), first = GetU32(header + 8),
                        n = GetU32(header + 12), crc = GetU32(header + 16);
    // The samples so far are also the next free slot, so a block must start exactly there: after
    // 100 samples, first = 100 is taken, while 90 or 110 ends the reading.
    const auto count = static_cast<std::uint32_t>(reading.samples);
    const bool shape =
        std::equal(kBlockMarker, kBlockMarker + 4, header) &&
        ((kind == kSamplesBlock && first == count && n > 0 && n <= kJournalMostBlockSamples) ||
         (kind == kCutBlock && n <= count));
    const std::uint64_t block_bytes =
        kBlockHeaderBytes + (kind == kSamplesBlock ? std::uint64_t{n} * kSampleRecordBytes : 0);
    // Tested before the buffer is sized, so a damaged n cannot ask for a huge one: at most 65,536
    // records, 1,310,720 bytes.
    if (!shape || read_bytes + block_bytes > kJournalMostBytes) {
      reading.dropped = true;
      return reading;
    }
    records.resize(kind == kSamplesBlock ? std::size_t{n} * kSampleRecordBytes : 0);
    if (ReadUpTo(in, records.data(), records.size()) < records.size()) return reading;
    // The checksum runs over the first 16 header bytes and continues over the records. No slot is
    // touched until it matches.
    if (Crc32(records, Crc32(std::span<const std::uint8_t>(header, 16))) != crc) {
      reading.dropped = true;
      return reading;
    }
    read_bytes += block_bytes;
    if (kind == kCutBlock) {
      // A cut only lowers the count; the slots above it keep old samples until later blocks
      // overwrite them. After 150 samples and a cut to 120, the next block must start at 120.
      reading.samples = static_cast<std::int32_t>(n);
      continue;
    }
    for (std::uint32_t k = 0; k < n; ++k) {
      if (reading.samples == kMaxSamples) {
        reading.dropped = true;  // more than a store holds
        return reading;
      }
      store.slots[reading.samples++] = RecordAt(records.data() + k * kSampleRecordBytes);
    }
  }
}

}  // namespace

JournalReading ReadJournal(std::istream& in, SampleStore& store) {
  JournalReading reading;
  std::uint8_t header[kHeaderBytes];
  const std::size_t got = ReadUpTo(in, header, kCountFieldBytes);
  if (got == kCountFieldBytes && GetU32(header) == 0) {
    reading = ReadCountLayout(in, store);
  } else if (got == kCountFieldBytes && std::equal(kJournalMarker, kJournalMarker + 4, header)) {
    const std::size_t version_bytes = ReadUpTo(in, header + 4, 4);
    if (version_bytes == 4 && GetU32(header + 4) == kJournalVersion) {
      reading = ReadBlocks(in, store);
    } else {
      reading.dropped = version_bytes == 4;  // a later Kestrova's, or damaged; else cut short
    }
  } else {
    // No journal of any layout: nothing of it is taken for a ride.
    reading.dropped = got == kCountFieldBytes;
  }
  // Reached on every path, even with no samples: the readers above fill slots only, and this sets
  // where the recording ends.
  EndAtWholeSamples(store, reading.samples);
  return reading;
}

JournalWriter::JournalWriter(std::unique_ptr<JournalFile> file, WaitClock& clock,
                             std::chrono::milliseconds flush_interval)
    : file_(std::move(file)), clock_(clock), flush_interval_(flush_interval) {
  Work header;
  header.bytes.resize(kHeaderBytes);
  std::copy(kJournalMarker, kJournalMarker + 4, header.bytes.begin());
  PutU32(header.bytes.data() + 4, kJournalVersion);
  // No lock is needed, as the thread does not exist yet. Queuing the header before starting it
  // keeps the marker ahead of any block.
  queue_.push_back(std::move(header));
  thread_ = std::thread([this] { Run(); });
}

std::vector<std::uint8_t> JournalWriter::Block(std::uint32_t kind, std::uint64_t first,
                                               std::uint64_t n,
                                               std::span<const std::uint8_t> records) {
  std::vector<std::uint8_t> block(kBlockHeaderBytes + records.size());
  std::copy(kBlockMarker, kBlockMarker + 4, block.begin());
  PutU32(block.data() + 4, kind);
  PutU32(block.data() + 8, static_cast<std::uint32_t>(first));
  PutU32(block.data() + 12, static_cast<std::uint32_t>(n));
  std::copy(records.begin(), records.end(), block.begin() + kBlockHeaderBytes);
  // Computed last, since it covers the four fields before it, in the order ReadBlocks checks them.
  PutU32(block.data() + 16, Crc32(records, Crc32(std::span<const std::uint8_t>(block.data(), 16))));
  return block;
}

void JournalWriter::Queue(std::vector<std::uint8_t> bytes) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(Work{std::move(bytes)});
  }
  wake_.notify_one();
}

JournalWriter::~JournalWriter() {
  Finish();
}

void JournalWriter::Append(std::span<const Sample> samples) {
  // A block holds a bounded number of samples, so that a reader can check it in one piece.
  while (!samples.empty()) {
    // For example, 100,000 samples become blocks of 65,536 and 34,464, the second starting where
    // the first ended.
    const std::size_t n = std::min<std::size_t>(samples.size(), kJournalMostBlockSamples);
    std::vector<std::uint8_t> records(n * kSampleRecordBytes);
    for (std::size_t i = 0; i < n; ++i) {
      EncodeSample(samples[i], std::span<std::uint8_t, kSampleRecordBytes>(
                                   records.data() + i * kSampleRecordBytes, kSampleRecordBytes));
    }
    Queue(Block(kSamplesBlock, handed_, n, records));
    handed_ += n;
    samples = samples.subspan(n);
  }
}

void JournalWriter::TruncateTo(std::uint64_t records) {
  // ReadBlocks refuses a cut above its count, so a request for 200 with 150 handed over is written
  // as a cut to 150.
  records = std::min(records, handed_);
  Queue(Block(kCutBlock, 0, records, {}));
  handed_ = records;
}

std::string JournalWriter::Finish() {
  // A second call, such as the destructor's, finds the thread already joined and just returns the
  // same fault. The file is closed only after the join, because the thread uses it until then.
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    wake_.notify_one();
    thread_.join();
    file_.reset();
  }
  return fault_;
}

void JournalWriter::Run() {
  auto last_flush = clock_.Now();
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is work, the end, or a flush falls due.
    clock_.WaitUntil(wake_, lock, last_flush + flush_interval_,
                     [this] { return finishing_ || !queue_.empty(); });
    std::vector<Work> work;
    work.swap(queue_);
    // Read under the same lock as the swap, so whatever was queued before the end was announced is
    // in this last batch.
    const bool finishing = finishing_;
    lock.unlock();
    for (Work& piece : work) Write(piece);
    const auto now = clock_.Now();
    if (finishing || now - last_flush >= flush_interval_) {
      Flush();
      // Moved on even when Flush had nothing to do; otherwise the deadline would stay in the past
      // and the wait would return at once, over and over.
      last_flush = now;
    }
    if (finishing) return;
    lock.lock();
  }
}

void JournalWriter::Write(Work& work) {
  // After a fault, later pieces are discarded, so no block is appended behind a gap.
  if (!fault_.empty()) return;
  fault_ = file_->Append(work.bytes);
  unflushed_ = true;
}

void JournalWriter::Flush() {
  if (!fault_.empty() || !unflushed_) return;
  const auto started = clock_.Now();
  fault_ = file_->FlushToDisk();
  const long long took =
      std::chrono::duration_cast<std::chrono::microseconds>(clock_.Now() - started).count();
  // A separate load and store suffice because this thread is the sole writer.
  if (took > longest_flush_us_.load()) longest_flush_us_.store(took);
  ++flushes_;
  unflushed_ = false;
}

}  // namespace kestrova
