#pragma once
// The journal of a ride being recorded: the recording file's layout, written as the ride is made.
// Its count field stays 0; the samples follow it as 20-byte records, appended as they come, so
// that a journal cut at any byte (the program killed mid-write) reads back as the whole records
// it holds. Writing happens on a thread of the journal's own, off the recording passes' path:
// the passes only hand over the bytes of the samples that are new.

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

namespace kestrova {

// A journal file open for writing and for no one else. Each call returns empty on success and
// otherwise why it failed, in words for a message ("There is not enough space on the disk.").
class JournalFile {
 public:
  virtual ~JournalFile() = default;
  virtual std::string Append(std::span<const std::uint8_t> bytes) = 0;
  virtual std::string Truncate(std::uint64_t size) = 0;  // the file ends at `size` bytes
  virtual std::string FlushToDisk() = 0;                 // FlushFileBuffers
};

// The samples a journal holds: its whole records after the count field, at most the store's
// million, go into slots 0 .. n-1, the slot after them (the pending slot) repeats the last of
// them (zero when there is none) and the count is n. Returns n; a journal shorter than its count
// field holds none.
std::int32_t ReadJournal(std::istream& in, SampleStore& store);

// How often the writing thread flushes the journal to the disk while samples come in, and the
// longest wait between a hand-over and its write. A power cut loses what was not yet flushed.
inline constexpr std::chrono::milliseconds kJournalFlushInterval{2000};

// Writes one journal on a thread of its own. The caller hands over bytes (never waiting for the
// disk); the thread appends them at once and flushes them at kJournalFlushInterval. The first
// fault stops the writing for good and is kept for Finish.
class JournalWriter {
 public:
  // Starts the thread; the count field is the first thing it writes.
  explicit JournalWriter(std::unique_ptr<JournalFile> file,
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
    bool truncate = false;
    std::uint64_t truncate_records = 0;
    std::vector<std::uint8_t> bytes;
  };
  void Run();
  void Write(Work& work);
  void Flush();

  std::unique_ptr<JournalFile> file_;
  std::chrono::milliseconds flush_interval_;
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
