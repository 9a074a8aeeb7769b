#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "storage/recording_file.h"
#include "storage/ride_journal.h"
#include "storage/wait_clock.h"

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kDiskFull[] = "There is not enough space on the disk.";

// A journal in memory; `room` bytes fit before the disk is full.
struct MemoryFile {
  Bytes bytes;
  std::uint64_t room = UINT64_MAX;
  int flushes = 0;
  Bytes flushed;  // the bytes as the last flush left them on the disk
};

class MemoryJournal final : public JournalFile {
 public:
  explicit MemoryJournal(MemoryFile& file) : file_(file) {}
  std::string Append(std::span<const std::uint8_t> bytes) override {
    if (file_.bytes.size() + bytes.size() > file_.room) return kDiskFull;
    file_.bytes.insert(file_.bytes.end(), bytes.begin(), bytes.end());
    return {};
  }
  std::string FlushToDisk() override {
    ++file_.flushes;
    file_.flushed = file_.bytes;
    return {};
  }

 private:
  MemoryFile& file_;
};

// A clock that moves only when the test moves it. It counts the times the writer's thread went to
// sleep on it, so that a test can wait until the writer has seen the time it set.
class FakeClock final : public WaitClock {
 public:
  TimePoint Now() override {
    const std::lock_guard lock(mutex_);
    return now_;
  }
  void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline, const std::function<bool()>& ready) override {
    while (!ready() && Now() < deadline) {
      {
        const std::lock_guard own(mutex_);
        writer_wake_ = &wake;
        writer_mutex_ = lock.mutex();
        ++sleeps_;
      }
      settled_.notify_all();
      wake.wait(lock);
    }
  }

  // Moves the clock on by `step` and returns once the writer has looked at the new time and is
  // asleep again. The writer must be running.
  void Advance(std::chrono::milliseconds step) {
    std::unique_lock own(mutex_);
    settled_.wait(own, [this] { return writer_wake_ != nullptr; });
    std::condition_variable& wake = *writer_wake_;
    std::mutex& writer_mutex = *writer_mutex_;
    own.unlock();
    int sleeps_before = 0;
    {
      // Under the writer's lock: a sleep counted after this began after a look at the new time.
      const std::lock_guard writer(writer_mutex);
      const std::lock_guard again(mutex_);
      now_ += step;
      sleeps_before = sleeps_;
    }
    wake.notify_all();
    own.lock();
    settled_.wait(own, [&] { return sleeps_ > sleeps_before; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable settled_;
  TimePoint now_{};                                 // guarded by mutex_
  int sleeps_ = 0;                                  // guarded by mutex_
  std::condition_variable* writer_wake_ = nullptr;  // guarded by mutex_
  std::mutex* writer_mutex_ = nullptr;              // guarded by mutex_
};

Sample MakeSample(int i) {
  return Sample{i * 16, 1.5f + float(i), -0.25f * float(i), 0.125f, 40.0f + float(i)};
}

std::vector<Sample> MakeSamples(int from, int to) {
  std::vector<Sample> samples;
  for (int i = from; i < to; ++i) samples.push_back(MakeSample(i));
  return samples;
}

bool Same(const Sample& a, const Sample& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

JournalReading Read(const Bytes& bytes, SampleStore& store) {
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return ReadJournal(in, store);
}

// The journal of samples 0 .. 6, handed over in three pieces.
Bytes SmallJournal() {
  MemoryFile file;
  JournalWriter writer(std::make_unique<MemoryJournal>(file));
  writer.Append(MakeSamples(0, 2));
  writer.Append(MakeSamples(2, 3));
  writer.Append(MakeSamples(3, 7));
  EXPECT_EQ(writer.Finish(), "");
  EXPECT_EQ(file.flushed, file.bytes) << "everything reached the disk at the end";
  return file.bytes;
}

// A journal of the layout written before the marker: a count of 0, then `samples` records.
Bytes CountLayoutJournal(int samples) {
  Bytes journal(kCountFieldBytes, 0);
  for (int i = 0; i < samples; ++i) {
    std::uint8_t record[kSampleRecordBytes];
    EncodeSample(MakeSample(i), record);
    journal.insert(journal.end(), record, record + kSampleRecordBytes);
  }
  return journal;
}

constexpr std::size_t kHeader = 8, kBlockHeader = 20;

TEST(RideJournal, IsMarkedAndCutAtAnyByteReadsBackTheHandOversItHoldsWhole) {
  const Bytes journal = SmallJournal();
  ASSERT_EQ(journal.size(), kHeader + 3 * kBlockHeader + 7 * kSampleRecordBytes);
  EXPECT_EQ(std::string(journal.begin(), journal.begin() + 4), "KJNL");
  // The ends of the three hand-overs of 2, 1 and 4 samples.
  const std::size_t ends[] = {kHeader + kBlockHeader + 2 * kSampleRecordBytes,
                              kHeader + 2 * kBlockHeader + 3 * kSampleRecordBytes, journal.size()};
  SampleStore store;
  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    for (int k = 0; k < 9; ++k) store.slots[k] = Sample{-1, 9, 9, 9, 9};  // an earlier ride
    const std::int32_t whole = cut >= ends[2] ? 7 : cut >= ends[1] ? 3 : cut >= ends[0] ? 2 : 0;
    const JournalReading reading =
        Read(Bytes(journal.begin(), journal.begin() + static_cast<long>(cut)), store);
    ASSERT_EQ(reading.samples, whole) << cut;
    EXPECT_FALSE(reading.dropped) << "a kill cuts a journal anywhere: " << cut;
    EXPECT_EQ(store.count, whole) << cut;
    for (int k = 0; k < whole; ++k) EXPECT_TRUE(Same(store.slots[k], MakeSample(k))) << cut;
    EXPECT_TRUE(Same(store.slots[whole], whole > 0 ? MakeSample(whole - 1) : Sample{})) << cut;
  }
}

TEST(RideJournal, TodaysLayoutIsStillReadAsItWasAtAnyCut) {
  const Bytes journal = CountLayoutJournal(7);
  SampleStore store;
  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    const std::int32_t whole =
        cut < kCountFieldBytes
            ? 0
            : static_cast<std::int32_t>((cut - kCountFieldBytes) / kSampleRecordBytes);
    const JournalReading reading =
        Read(Bytes(journal.begin(), journal.begin() + static_cast<long>(cut)), store);
    ASSERT_EQ(reading.samples, whole) << cut;
    EXPECT_FALSE(reading.dropped) << cut;
    for (int k = 0; k < whole; ++k) EXPECT_TRUE(Same(store.slots[k], MakeSample(k))) << cut;
  }
}

TEST(RideJournal, OnlyWhatChecksIsTakenAndWhatDoesNotIsSaidToBeDropped) {
  const Bytes journal = SmallJournal();
  Bytes appended = journal;  // garbage after the last hand-over
  for (int i = 0; i < 64; ++i) appended.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  Bytes flipped = journal;  // a bit of the second hand-over's sample turned
  flipped[kHeader + 2 * kBlockHeader + 2 * kSampleRecordBytes + 5] ^= 0x10;
  Bytes random(4096);
  std::uint32_t seed = 12345;
  for (auto& byte : random)
    byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  Bytes later_version = journal;
  later_version[4] = 2;
  struct Case {
    const char* name;
    const Bytes& bytes;
    std::int32_t samples;
  } cases[] = {
      {"garbage appended", appended, 7},
      {"a bit turned in the second hand-over", flipped, 2},
      {"random bytes", random, 0},
      {"a later version", later_version, 0},
  };
  for (const Case& c : cases) {
    SampleStore store;
    const JournalReading reading = Read(c.bytes, store);
    EXPECT_EQ(reading.samples, c.samples) << c.name;
    EXPECT_EQ(store.count, c.samples) << c.name;
    EXPECT_TRUE(reading.dropped) << c.name;
  }
}

TEST(RideJournal, NoMoreIsReadThanAStoreHoldsAndTheRestIsSaidToBeDropped) {
  // Today's layout, one record past a full store.
  Bytes journal = CountLayoutJournal(0);
  journal.resize(kCountFieldBytes + (std::size_t{kMaxSamples} + 1) * kSampleRecordBytes, 0);
  auto store = std::make_unique<SampleStore>();
  JournalReading reading = Read(journal, *store);
  EXPECT_EQ(reading.samples, kMaxSamples);
  EXPECT_TRUE(reading.dropped);
  // A full store's journal is read whole, with nothing dropped.
  journal.resize(journal.size() - kSampleRecordBytes);
  reading = Read(journal, *store);
  EXPECT_EQ(reading.samples, kMaxSamples);
  EXPECT_FALSE(reading.dropped);
}

TEST(RideJournal, ACutFollowsTheStoreAndTheFirstFaultStopsTheWriting) {
  MemoryFile file;
  JournalWriter writer(std::make_unique<MemoryJournal>(file));
  writer.Append(MakeSamples(0, 5));
  writer.TruncateTo(2);  // a cut under the recording
  writer.Append(MakeSamples(7, 9));
  ASSERT_EQ(writer.Finish(), "");
  SampleStore store;
  ASSERT_EQ(Read(file.bytes, store).samples, 4);
  const int expected[] = {0, 1, 7, 8};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(store.slots[k], MakeSample(expected[k]))) << k;

  // The disk fills inside the second piece: the first stays whole, nothing after it is tried.
  MemoryFile full;
  full.room = kHeader + 2 * kBlockHeader + 3 * kSampleRecordBytes;
  JournalWriter filling(std::make_unique<MemoryJournal>(full));
  filling.Append(MakeSamples(0, 2));
  filling.Append(MakeSamples(2, 4));
  filling.Append(MakeSamples(4, 5));
  EXPECT_EQ(filling.Finish(), kDiskFull);
  EXPECT_EQ(Read(full.bytes, store).samples, 2);
  EXPECT_EQ(full.flushes, 0) << "a journal that failed is not flushed";
}

TEST(RideJournal, FlushesWhileSamplesComeAndNotWhenNothingCame) {
  using std::chrono::milliseconds;
  MemoryFile file;
  FakeClock clock;
  const milliseconds interval{2000};
  JournalWriter writer(std::make_unique<MemoryJournal>(file), clock, interval);
  writer.Append(MakeSamples(0, 1));
  // A flush falls due one interval after the start, with no Finish, and not before.
  clock.Advance(interval - milliseconds(1));
  EXPECT_EQ(writer.flushes(), 0);
  EXPECT_EQ(file.flushes, 0);
  clock.Advance(milliseconds(1));
  ASSERT_EQ(writer.flushes(), 1);
  // Samples that come later wait for the next interval.
  writer.Append(MakeSamples(1, 2));
  clock.Advance(interval / 2);
  EXPECT_EQ(writer.flushes(), 1);
  clock.Advance(interval / 2);
  ASSERT_EQ(writer.flushes(), 2);
  // Nothing new: the intervals pass without a flush; Finish has nothing left to flush either.
  for (int i = 0; i < 5; ++i) clock.Advance(interval);
  EXPECT_EQ(writer.flushes(), 2);
  EXPECT_EQ(writer.Finish(), "");
  EXPECT_EQ(writer.flushes(), 2);
  EXPECT_EQ(file.flushed.size(), kHeader + 2 * (kBlockHeader + kSampleRecordBytes));
}

}  // namespace
}  // namespace kestrova
