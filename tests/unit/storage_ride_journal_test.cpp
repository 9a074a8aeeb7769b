#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "storage/recording_file.h"
#include "storage/ride_journal.h"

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
  std::string Truncate(std::uint64_t size) override {
    file_.bytes.resize(static_cast<std::size_t>(size));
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

std::int32_t Read(const Bytes& bytes, SampleStore& store) {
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

TEST(RideJournal, IsTheRecordingLayoutWithItsCountAtZeroAndTheSamplesAppended) {
  const Bytes journal = SmallJournal();
  ASSERT_EQ(journal.size(), kCountFieldBytes + 7 * kSampleRecordBytes);
  EXPECT_EQ(Bytes(journal.begin(), journal.begin() + 4), Bytes(4, 0));
  for (int i = 0; i < 7; ++i) {
    const Sample read = DecodeSample(std::span<const std::uint8_t, kSampleRecordBytes>(
        journal.data() + kCountFieldBytes + i * kSampleRecordBytes, kSampleRecordBytes));
    EXPECT_TRUE(Same(read, MakeSample(i))) << i;
  }
}

TEST(RideJournal, CutAtAnyByteReadsBackItsWholeSamplesWithThePendingSlotRepeatingTheLast) {
  const Bytes journal = SmallJournal();
  SampleStore store;
  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    for (int k = 0; k < 9; ++k) store.slots[k] = Sample{-1, 9, 9, 9, 9};  // an earlier ride
    const std::int32_t whole =
        cut < kCountFieldBytes
            ? 0
            : static_cast<std::int32_t>((cut - kCountFieldBytes) / kSampleRecordBytes);
    ASSERT_EQ(Read(Bytes(journal.begin(), journal.begin() + static_cast<long>(cut)), store), whole)
        << cut;
    EXPECT_EQ(store.count, whole) << cut;
    for (int k = 0; k < whole; ++k) EXPECT_TRUE(Same(store.slots[k], MakeSample(k))) << cut;
    EXPECT_TRUE(Same(store.slots[whole], whole > 0 ? MakeSample(whole - 1) : Sample{})) << cut;
  }
}

TEST(RideJournal, TruncatingFollowsTheStoreAndTheFirstFaultStopsTheWriting) {
  MemoryFile file;
  JournalWriter writer(std::make_unique<MemoryJournal>(file));
  writer.Append(MakeSamples(0, 5));
  writer.TruncateTo(2);  // a cut under the recording
  writer.Append(MakeSamples(7, 9));
  ASSERT_EQ(writer.Finish(), "");
  SampleStore store;
  ASSERT_EQ(Read(file.bytes, store), 4);
  const int expected[] = {0, 1, 7, 8};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(store.slots[k], MakeSample(expected[k]))) << k;

  // The disk fills inside the second piece: the first stays whole, nothing after it is tried.
  MemoryFile full;
  full.room = kCountFieldBytes + 3 * kSampleRecordBytes;
  JournalWriter filling(std::make_unique<MemoryJournal>(full));
  filling.Append(MakeSamples(0, 2));
  filling.Append(MakeSamples(2, 4));
  filling.Append(MakeSamples(4, 5));
  EXPECT_EQ(filling.Finish(), kDiskFull);
  EXPECT_EQ(Read(full.bytes, store), 2);
  EXPECT_EQ(full.flushes, 0) << "a journal that failed is not flushed";
}

TEST(RideJournal, FlushesWhileSamplesComeAndNotWhenNothingCame) {
  MemoryFile file;
  const std::chrono::milliseconds interval{10};
  JournalWriter writer(std::make_unique<MemoryJournal>(file), interval);
  writer.Append(MakeSamples(0, 1));
  // A flush falls due one interval after the start, with no Finish.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (writer.flushes() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(interval);
  }
  ASSERT_EQ(writer.flushes(), 1);
  // Nothing new: the intervals pass without a flush; Finish has nothing left to flush either.
  std::this_thread::sleep_for(5 * interval);
  EXPECT_EQ(writer.flushes(), 1);
  EXPECT_EQ(writer.Finish(), "");
  EXPECT_EQ(writer.flushes(), 1);
  EXPECT_EQ(file.flushed.size(), kCountFieldBytes + kSampleRecordBytes);
}

}  // namespace
}  // namespace kestrova
