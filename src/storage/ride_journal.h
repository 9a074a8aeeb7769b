#pragma once
// The journal of a ride being recorded, written as the ride is made, so that a program killed
// mid-ride leaves its samples behind. Its layout is Kestrova's own: the marker "KJNL" and the
// version 1, then one block per hand-over of samples, each of which carries what it needs to be
// told from garbage:
//   "KBLK", kind, first, n, CRC-32   five little-endian 32-bit fields, then for kind 1 (samples)
//                                    n 20-byte records: samples first .. first + n - 1. Kind 2 (a
//                                    cut) holds no records: the journal keeps its first n samples.
// The CRC-32 covers the block's first four fields and its records. A journal cut at any byte
// reads back as the blocks it holds whole, so a kill loses at most the hand-over being written.
// A journal of the layout written before (a 4-byte count of 0, then 20-byte records) is still
// read as it always was. Writing happens on a thread of the journal's own, off the recording
// passes' path: the passes only hand over the samples that are new.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "recording/sample_store.h"
#include "storage/wait_clock.h"

namespace kestrova {

// A journal file open for writing and for no one else. Each call returns empty on success and
// otherwise why it failed, in words for a message ("There is not enough space on the disk.").
class JournalFile {
 public:
  virtual ~JournalFile() = default;
  virtual std::string Append(std::span<const std::uint8_t> bytes) = 0;
  virtual std::string FlushToDisk() = 0;  // FlushFileBuffers
};

// The most bytes a journal of a full store can take (a block for every sample, and as many
// cuts); start-up reads no more than this of a journal.
inline constexpr std::uint64_t kJournalMostBytes = 8 + std::uint64_t{kMaxSamples} * (20 + 2 * 20);
// The most samples one block may hold: far more than a hand-over of 250 ms brings.
inline constexpr std::uint32_t kJournalMostBlockSamples = 1 << 16;

struct JournalReading {
  std::int32_t samples = 0;
  // Something that does not check followed what was read (garbage, a damaged block, a layout
  // that is no journal's), or there was more than the store holds: it was dropped.
  bool dropped = false;
};

// The samples a journal holds, at most the store's million, go into slots 0 .. n-1, the slot
// after them (the pending slot) repeats the last of them (zero when there is none) and the count
// is n. Reads at most kJournalMostBytes; only blocks that check are taken.
JournalReading ReadJournal(std::istream& in, SampleStore& store);

// How often the writing thread flushes the journal to the disk while samples come in, and the
// longest wait between a hand-over and its write. A power cut loses what was not yet flushed.
inline constexpr std::chrono::milliseconds kJournalFlushInterval{2000};

// Writes one journal on a thread of its own. The caller hands over bytes (never waiting for the
// disk); the thread appends them at once and flushes them at kJournalFlushInterval. The first
// fault stops the writing for good and is kept for Finish.
class JournalWriter {
 public:
  // Starts the thread; the marker is the first thing it writes. Flushes fall due by `clock`,
  // which must outlive the writer.
  explicit JournalWriter(std::unique_ptr<JournalFile> file, WaitClock& clock = SteadyWaitClock(),
                         std::chrono::milliseconds flush_interval = kJournalFlushInterval);
  ~JournalWriter();  // Finish, if it was not called
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // The records of `samples`, to be appended after those handed over before.
  void Append(std::span<const Sample> samples);
  // The journal is to hold only its first `records` records from now on (the store's count was
  // lowered under the recording by a load or a cut).
  void TruncateTo(std::uint64_t records);
  // Writes what is left, flushes, ends the thread and closes the file. Empty when every byte
  // reached the disk, otherwise the first fault.
  std::string Finish();

  // The longest FlushToDisk so far, and how many there were.
  std::chrono::microseconds longest_flush() const {
    return std::chrono::microseconds(longest_flush_us_.load());
  }
  int flushes() const { return flushes_.load(); }

 private:
  struct Work {
    std::vector<std::uint8_t> bytes;
  };
  // A block of `kind` for samples first .. first + n - 1 (or a cut to n), its records to follow.
  static std::vector<std::uint8_t> Block(std::uint32_t kind, std::uint64_t first, std::uint64_t n,
                                         std::span<const std::uint8_t> records);
  void Queue(std::vector<std::uint8_t> bytes);
  void Run();
  void Write(Work& work);
  void Flush();

  std::unique_ptr<JournalFile> file_;
  WaitClock& clock_;
  std::chrono::milliseconds flush_interval_;
  std::uint64_t handed_ = 0;  // the samples the blocks handed over hold (the caller's)
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Work> queue_;  // guarded by mutex_
  bool finishing_ = false;   // guarded by mutex_
  // The thread's own, read by the caller only after it ended.
  std::string fault_;
  bool unflushed_ = false;
  // Written by the thread, read at any time.
  std::atomic<long long> longest_flush_us_{0};
  std::atomic<int> flushes_{0};
  std::thread thread_;
};

}  // namespace kestrova
