/*
 * Pins down the byte layout of a saved recording and what a load does to the store it is given,
 * for whole, cut-off and refused input. Expected files are put together by the Append helpers,
 * read through an in-memory stream and compared with the slots bit for bit. Many loads go into a
 * store already holding old samples, so a slot left alone can be told from one that was read or
 * zeroed. A load takes count + 1 records, the extra one being the pending slot, while a save
 * writes the whole store. The fixture tests at the end repeat the work on real paths.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "storage/recording_file.h"
#include "test_folder.h"

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifting makes the order independent of the host: the low byte goes first, so 0x01020304 is
// appended as 04 03 02 01.
void AppendU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Spells out the 20-byte record without calling EncodeSample, so the expected files do not depend
// on the code under test. The order of the five calls is the file format.
void AppendRecord(Bytes& out, const Sample& s) {
  AppendU32(out, static_cast<std::uint32_t>(s.time));
  AppendU32(out, std::bit_cast<std::uint32_t>(s.vertical));
  AppendU32(out, std::bit_cast<std::uint32_t>(s.lateral));
  AppendU32(out, std::bit_cast<std::uint32_t>(s.acceleration));
  AppendU32(out, std::bit_cast<std::uint32_t>(s.speed));
}

// Different indices give different samples, so a record landing in the wrong slot shows up: index
// 2 gives time 20, vertical 3.5, lateral -0.5 and speed 42. Index 0 gives a lateral of -0, which
// only a bitwise comparison tells from 0.
Sample MakeSample(int i) {
  return Sample{i * 10, 1.5f + float(i), -0.25f * float(i), 0.125f, 40.0f + float(i)};
}

bool Same(const Sample& a, const Sample& b) {
  // Compared bit for bit, so that -0 and NaN payloads count too.
  return a.time == b.time &&
         std::bit_cast<std::uint32_t>(a.vertical) == std::bit_cast<std::uint32_t>(b.vertical) &&
         std::bit_cast<std::uint32_t>(a.lateral) == std::bit_cast<std::uint32_t>(b.lateral) &&
         std::bit_cast<std::uint32_t>(a.acceleration) ==
             std::bit_cast<std::uint32_t>(b.acceleration) &&
         std::bit_cast<std::uint32_t>(a.speed) == std::bit_cast<std::uint32_t>(b.speed);
}

// The store is changed in place and not cleared first, so whatever the caller put in it beforehand
// is part of the test.
LoadResult ReadBytes(const Bytes& bytes, SampleStore& store) {
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return ReadRecording(in, store);
}

// A fatal ASSERT cannot be used in a function that returns a value, so a failed write is only
// recorded here and the caller still gets the bytes written so far. Callers that index into the
// image check its size first.
Bytes WrittenImage(const SampleStore& store) {
  std::ostringstream out;
  EXPECT_TRUE(WriteRecording(out, store));
  const std::string s = out.str();
  return Bytes(s.begin(), s.end());
}

// A store whose every slot up to `filled` holds a recognisable old sample.
void FillOld(SampleStore& store, int filled, std::int32_t count) {
  // The time names the slot, -1003 for slot 3, and no test file holds a negative time. Callers
  // pass `filled` as count + 1, so the old pending slot is marked as well.
  for (int i = 0; i < filled; ++i) store.slots[i] = Sample{-1000 - i, 9.0f, 9.0f, 9.0f, 9.0f};
  store.count = count;
}

TEST(RecordingFile, SampleRecordIsLittleEndianFieldByField) {
  const Sample s{0x01020304, 1.0f, -2.0f, 0.5f, 100.0f};
  std::uint8_t bytes[kSampleRecordBytes];
  EncodeSample(s, bytes);
  const std::uint8_t expected[kSampleRecordBytes] = {
      0x04, 0x03, 0x02, 0x01,  // time
      0x00, 0x00, 0x80, 0x3f,  // 1.0f
      0x00, 0x00, 0x00, 0xc0,  // -2.0f
      0x00, 0x00, 0x00, 0x3f,  // 0.5f
      0x00, 0x00, 0xc8, 0x42,  // 100.0f
  };
  EXPECT_EQ(0, std::memcmp(bytes, expected, kSampleRecordBytes));
  // Decodes the hand-written bytes, not the encoder's output; otherwise an encoder and decoder
  // wrong in the same way would still agree.
  EXPECT_TRUE(Same(DecodeSample(expected), s));
}

TEST(RecordingFile, WriteProducesCountAndEverySlot) {
  SampleStore store;
  // The count is 3 but five slots are filled: records 3 and 4 must be in the image although they
  // lie beyond the count and the pending slot.
  store.count = 3;
  for (int i = 0; i < 5; ++i) store.slots[i] = MakeSample(i);
  store.slots[kStoreSlots - 1] = Sample{77, 0, 0, 0, 0};  // the very last slot is written too

  const Bytes image = WrittenImage(store);
  ASSERT_EQ(image.size(), kRecordingFileBytes);
  Bytes head;
  AppendU32(head, 3);
  for (int i = 0; i < 5; ++i) AppendRecord(head, MakeSample(i));
  EXPECT_TRUE(std::equal(head.begin(), head.end(), image.begin()));
  // The last record starts 20 bytes before the end, and its first byte is the low byte of the
  // time. 77 fits in that one byte.
  EXPECT_EQ(image[kRecordingFileBytes - kSampleRecordBytes], 77);
}

TEST(RecordingFile, EmptyStoreWritesFourZeroBytesAndReadsBackOneRecord) {
  SampleStore saved;
  const Bytes image = WrittenImage(saved);
  // Written as a number, not as the constant, so that a change to the format's size is noticed: 4
  // + 1,000,001 * 20 = 20,000,024.
  ASSERT_EQ(image.size(), 20'000'024u);
  EXPECT_EQ(image[0] | image[1] | image[2] | image[3], 0);

  SampleStore loaded;
  FillOld(loaded, 3, 2);
  const LoadResult r = ReadBytes(image, loaded);
  EXPECT_EQ(r.outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.count, 0);
  EXPECT_TRUE(Same(loaded.slots[0], Sample{}));  // record 0 was read
  EXPECT_EQ(loaded.slots[1].time, -1001);        // only count + 1 records are read
}

TEST(RecordingFile, LoadReadsCountPlusOneRecordsAndIgnoresTheRest) {
  Bytes file;
  AppendU32(file, 2);
  for (int i = 0; i < 3; ++i) AppendRecord(file, MakeSample(i));
  const std::size_t exact = file.size();
  AppendRecord(file, MakeSample(99));  // beyond the pending slot: ignored

  // The lengths are 64 bytes (4 + 3 * 20) and 84 bytes. Both must give the same result, so bytes
  // after the pending slot neither fail the load nor count in record_bytes, which stays at 60.
  for (const std::size_t length : {exact, file.size()}) {
    SampleStore store;
    FillOld(store, 6, 5);
    const LoadResult r = ReadBytes(Bytes(file.begin(), file.begin() + length), store);
    EXPECT_EQ(r.outcome, LoadOutcome::kLoaded) << length;
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.record_bytes, 60u);
    EXPECT_EQ(store.count, 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(store.slots[i], MakeSample(i))) << i;
    EXPECT_EQ(store.slots[3].time, -1003);  // older data above the pending slot stays
  }
}

// The count is judged before the store is touched, so a refused file costs the user nothing of the
// recording already in memory.
TEST(RecordingFile, FilesThatCannotBeReadLeaveCountAndStoreAlone) {
  struct Case {
    const char* name;
    Bytes bytes;
    LoadOutcome outcome;
    std::int32_t count;
    const char* what_is_wrong;
  };
  // Three counts around the limits: all bits set, which is -1 as a signed number; the largest
  // 32-bit value, for which count + 1 no longer fits; and one more than the store can take. One
  // whole record follows each, so the files do get past the 4-byte count.
  Bytes negative, too_large, largest_plus_one;
  AppendU32(negative, 0xFFFFFFFFu);
  AppendRecord(negative, MakeSample(1));
  AppendU32(too_large, 0x7FFFFFFFu);
  AppendRecord(too_large, MakeSample(1));
  AppendU32(largest_plus_one, 1'000'001);
  AppendRecord(largest_plus_one, MakeSample(1));
  const Case cases[] = {
      {"empty",
       {},
       LoadOutcome::kTooShortForCount,
       0,
       "the file is shorter than the 4-byte count a recording starts with"},
      {"three bytes",
       {1, 0, 0},
       LoadOutcome::kTooShortForCount,
       0,
       "the file is shorter than the 4-byte count a recording starts with"},
      {"count -1", negative, LoadOutcome::kCountOutOfRange, -1,
       "its sample count -1 lies outside 0 .. 1000000"},
      {"count 2^31-1", too_large, LoadOutcome::kCountOutOfRange, 0x7FFFFFFF,
       "its sample count 2147483647 lies outside 0 .. 1000000"},
      {"count 1,000,001", largest_plus_one, LoadOutcome::kCountOutOfRange, 1'000'001,
       "its sample count 1000001 lies outside 0 .. 1000000"},
  };
  for (const Case& c : cases) {
    SampleStore store;
    FillOld(store, 4, 3);
    const LoadResult r = ReadBytes(c.bytes, store);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    // The refused count is still reported, because the message quotes it; it must not reach
    // store.count, which stays at 3 below.
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_FALSE(CountTaken(r.outcome)) << c.name;
    EXPECT_EQ(DescribeLoad(r), c.what_is_wrong);
    EXPECT_EQ(store.count, 3) << c.name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store.slots[i].time, -1000 - i) << c.name;
  }
}

TEST(RecordingFile, ShortFileIsReadAsFarAsItGoesAndWhatItLacksReadsAsZero) {
  // Count 4 announces five records; the file holds two whole ones and 6 bytes of the third: the
  // time and the low half of the vertical value.
  Bytes file;
  AppendU32(file, 4);
  AppendRecord(file, MakeSample(0));
  AppendRecord(file, MakeSample(1));
  Bytes third;
  AppendRecord(third, Sample{0x00ABCDEF, std::bit_cast<float>(0x11223344u), 0, 0, 0});
  file.insert(file.end(), third.begin(), third.begin() + 6);

  SampleStore store;
  FillOld(store, 7, 6);  // an older, longer ride
  // Makes leftover bytes visible: if only the file's two bytes were copied over the old value, the
  // result would be 0xAABB3344 instead of 0x00003344.
  store.slots[2].vertical = std::bit_cast<float>(0xAABBCCDDu);
  const LoadResult r = ReadBytes(file, store);
  EXPECT_EQ(r.outcome, LoadOutcome::kShort);
  EXPECT_TRUE(CountTaken(r.outcome));
  EXPECT_EQ(r.count, 4);
  // Two whole records and the 6 bytes of the third: 2 * 20 + 6. The count's own 4 bytes are not
  // included.
  EXPECT_EQ(r.record_bytes, 46u);
  EXPECT_EQ(store.count, 4);  // the count is the file's
  EXPECT_TRUE(Same(store.slots[0], MakeSample(0)));
  EXPECT_TRUE(Same(store.slots[1], MakeSample(1)));
  // The partial record keeps the bytes the file has; the bytes it lacks are zero, not the older
  // ride's.
  EXPECT_EQ(store.slots[2].time, 0x00ABCDEF);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.slots[2].vertical), 0x00003344u);
  EXPECT_TRUE(Same(store.slots[2], Sample{0x00ABCDEF, std::bit_cast<float>(0x3344u), 0, 0, 0}));
  EXPECT_TRUE(Same(store.slots[3], Sample{}));
  EXPECT_TRUE(Same(store.slots[4], Sample{}));  // the pending slot
  EXPECT_EQ(store.slots[5].time, -1005);        // beyond the recording: as before
  EXPECT_EQ(DescribeLoad(r),
            "the file holds only 2 of the 4 samples it announces; the rest read as zero");
}

// A file of `count` samples (sample i + 1 in slot i) cut after `record_bytes` of its records.
Bytes ShortFile(std::int32_t count, std::size_t record_bytes) {
  Bytes file;
  AppendU32(file, static_cast<std::uint32_t>(count));
  for (int i = 0; i <= count; ++i) AppendRecord(file, MakeSample(i + 1));
  // One record more than the count was appended, so with the sizes used here this only cuts. With
  // 59 the file keeps two whole records and 19 bytes of the third.
  file.resize(4 + record_bytes);
  return file;
}

TEST(RecordingFile, ShortFileWarningTellsHowManySamplesItHeld) {
  struct Case {
    std::int32_t count;
    std::size_t record_bytes;  // how much of the records the file holds
    const char* description;
  };
  // The wording turns on whole samples. 59 bytes are one short of three records, so 2 are held; 60
  // bytes hold all 3 and lack only the pending slot. With count 0 there are no samples to lose, so
  // an empty record part gets the second wording too.
  const Case cases[] = {
      {3, 0, "the file holds only 0 of the 3 samples it announces; the rest read as zero"},
      {3, 59, "the file holds only 2 of the 3 samples it announces; the rest read as zero"},
      {3, 60, "the file holds its 3 samples but not the whole slot after them; it reads as zero"},
      {0, 0, "the file holds its 0 samples but not the whole slot after them; it reads as zero"},
  };
  for (const Case& c : cases) {
    const Bytes file = ShortFile(c.count, c.record_bytes);
    SampleStore store;
    FillOld(store, 5, 4);
    const LoadResult r = ReadBytes(file, store);
    EXPECT_EQ(r.outcome, LoadOutcome::kShort) << c.description;
    EXPECT_EQ(DescribeLoad(r), c.description);
    // Starts at the first slot of which the file has no byte, by rounding up: 59 gives 78 / 20 =
    // 3, skipping the partly read slot 2, and 0 gives 0, so every slot up to the pending one must
    // be zero.
    for (std::size_t i = (c.record_bytes + 19) / 20; i <= std::size_t(c.count); ++i) {
      EXPECT_TRUE(Same(store.slots[i], Sample{})) << c.description << ", slot " << i;
    }
  }
}

TEST(RecordingFile, TheAnalysesTakeAShortFileAsTheSamplesItHoldsAndSaySo) {
  struct Case {
    std::int32_t count;
    std::size_t record_bytes;
    std::int32_t held;
    const char* description;
  };
  const Case cases[] = {
      {3, 59, 2, "the file holds only 2 of the 3 samples it announces; only those are used"},
      {3, 0, 0, "the file holds only 0 of the 3 samples it announces; only those are used"},
      {3, 60, 3,
       "the file holds its 3 samples but not the whole slot after them; the samples are used"},
  };
  for (const Case& c : cases) {
    const Bytes file = ShortFile(c.count, c.record_bytes);
    SampleStore store;
    const LoadResult r = ReadBytes(file, store);
    // Only whole records count as held, and the pending slot is not a sample: 59 bytes give 2, and
    // 60 bytes give 3.
    EXPECT_EQ(SamplesHeld(r), c.held) << c.description;
    EXPECT_EQ(DescribeLoad(r, ShortFileUse::kSamplesHeld), c.description);
    // Load's store keeps the file's count; the analyses' ends at the samples held, and a view of
    // Load's store is the same while it lives.
    EXPECT_EQ(store.count, c.count);
    {
      // The inner block sets the view's lifetime. While it lives the store's count is the number
      // held, and the check after the block needs its destructor to have put the file's count
      // back.
      const SamplesHeldView view(store, SamplesHeld(r));
      EXPECT_EQ(store.count, c.held);
      if (c.held > 0 && c.held < c.count) {
        // ShortFile puts sample i + 1 in slot i, so with 2 held the last one is MakeSample(2) in
        // slot 1, and slot 2 must now equal it. With none held there is nothing to repeat.
        EXPECT_TRUE(Same(store.slots[c.held], MakeSample(c.held)));  // the last one repeated
      }
    }
    EXPECT_EQ(store.count, c.count);
    ApplyShortFileUse(store, r, ShortFileUse::kAsLoadReadsIt);
    EXPECT_EQ(store.count, c.count);
    // Unlike the view, this change stays: nothing restores the count afterwards.
    ApplyShortFileUse(store, r, ShortFileUse::kSamplesHeld);
    EXPECT_EQ(store.count, c.held);
  }
}

TEST(RecordingFile, ReaderTakesBytesInPiecesOfAnySize) {
  Bytes file;
  AppendU32(file, 3);
  for (int i = 0; i < 4; ++i) AppendRecord(file, MakeSample(i));
  // The file is 84 bytes. Pieces of 1 and 3 split the count itself, 19 and 21 make the cuts drift
  // through the 20-byte records, and 1000 hands over everything at once.
  for (const std::size_t piece : {1u, 3u, 7u, 19u, 21u, 1000u}) {
    SampleStore store;
    RecordingReader reader(store);
    for (std::size_t at = 0; at < file.size(); at += piece) {
      const std::size_t n = std::min(piece, file.size() - at);
      reader.Feed(std::span<const std::uint8_t>(file.data() + at, n));
    }
    const LoadResult r = reader.Finish();
    EXPECT_EQ(r.outcome, LoadOutcome::kLoaded) << piece;
    // Zero tells the caller that count + 1 records have arrived and no more input is needed.
    EXPECT_EQ(reader.BytesWanted(), 0u);
    EXPECT_EQ(store.count, 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(store.slots[i], MakeSample(i))) << piece;
  }
}

// Uses the largest count allowed and values that a conversion or an ordinary float comparison
// could lose: -0, the subnormal 1e-40 and a NaN with a payload.
TEST(RecordingFile, FullStoreRoundTripsBitForBit) {
  SampleStore saved;
  saved.count = kMaxSamples;  // the pending slot is the store's last slot
  for (int i = 0; i < kStoreSlots; ++i)
    saved.slots[i] = Sample{i, float(i) * 0.5f, -0.0f, 1e-40f, 3.0f};
  saved.slots[7].vertical = std::bit_cast<float>(0x7FC01234u);  // a NaN keeps its payload
  const Bytes image = WrittenImage(saved);

  SampleStore loaded;
  const LoadResult r = ReadBytes(image, loaded);
  EXPECT_EQ(r.outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.count, kMaxSamples);
  for (int i = 0; i < kStoreSlots; ++i) {
    // FAIL leaves the test at the first difference; an EXPECT in this loop could print a million
    // failures.
    if (!Same(loaded.slots[i], saved.slots[i])) FAIL() << "slot " << i;
  }
}

TEST(RecordingFile, ShorterRecordingOverALongerOneKeepsTheOlderTailWhichTheNextSaveWrites) {
  SampleStore store;
  store.count = 5;
  for (int i = 0; i < 6; ++i) store.slots[i] = MakeSample(i);
  Bytes shorter;
  AppendU32(shorter, 1);
  AppendRecord(shorter, MakeSample(50));
  AppendRecord(shorter, MakeSample(51));
  ASSERT_EQ(ReadBytes(shorter, store).outcome, LoadOutcome::kLoaded);

  const Bytes image = WrittenImage(store);
  SampleStore again;
  ASSERT_EQ(ReadBytes(image, again).outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(again.count, 1);
  EXPECT_TRUE(Same(again.slots[1], MakeSample(51)));
  // The tail is in the file, though the load of it reads only count + 1 records.
  Bytes tail_record;
  AppendRecord(tail_record, MakeSample(4));
  // Slot 4 starts at byte 4 + 4 * 20 = 84. The load of count 1 replaced slots 0 and 1 only, so the
  // older sample 4 is still there and gets saved.
  EXPECT_TRUE(std::equal(tail_record.begin(), tail_record.end(), image.begin() + 4 + 4 * 20));
}

class RecordingFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("kestrova_recording_"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Lists direct entries only, without going into subfolders, so a folder counts as one entry.
  std::vector<std::filesystem::path> FilesInDir() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files.push_back(e.path());
    return files;
  }

  std::filesystem::path dir_;
};

TEST_F(RecordingFileOnDisk, SaveReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  const auto path = dir_ / "ride.ksv";
  // The unnamed stream is closed at the end of this statement, so the old content is on disk
  // before the save starts.
  std::ofstream(path) << "an older file";
  SampleStore store;
  store.count = 2;
  for (int i = 0; i < 3; ++i) store.slots[i] = MakeSample(i);

  const SaveResult saved = SaveRecordingFile(path, store);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(std::filesystem::file_size(path), kRecordingFileBytes);
  EXPECT_EQ(FilesInDir(), std::vector<std::filesystem::path>{path});

  SampleStore loaded;
  const LoadResult r = LoadRecordingFile(path, loaded);
  EXPECT_EQ(r.outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.count, 2);
  EXPECT_TRUE(Same(loaded.slots[2], MakeSample(2)));
}

TEST_F(RecordingFileOnDisk, FailedSaveReportsWhyAndLeavesTheOldFile) {
  // The target is a folder: refused before anything is written.
  const auto folder_target = dir_ / "taken.ksv";
  // A folder with something in it, so that the check below can tell whether the refused save
  // removed or replaced it.
  std::filesystem::create_directories(folder_target / "inside");
  SampleStore store;
  const SaveResult into_folder = SaveRecordingFile(folder_target, store);
  EXPECT_FALSE(into_folder.ok);
  EXPECT_EQ(into_folder.error, "is a directory; name a file to write");
  EXPECT_TRUE(std::filesystem::exists(folder_target / "inside"));
  EXPECT_EQ(FilesInDir().size(), 1u);  // no temporary file left behind

  const SaveResult no_folder = SaveRecordingFile(dir_ / "missing" / "ride.ksv", store);
  EXPECT_FALSE(no_folder.ok);
  // The error is the system's own text for a missing path; the save does not create the folder.
  EXPECT_EQ(no_folder.error, std::generic_category().message(ENOENT));
}

TEST_F(RecordingFileOnDisk, MissingFileCannotBeOpenedAndChangesNothing) {
  SampleStore store;
  FillOld(store, 2, 1);
  const LoadResult r = LoadRecordingFile(dir_ / "absent.ksv", store);
  EXPECT_EQ(r.outcome, LoadOutcome::kCannotOpen);
  EXPECT_EQ(DescribeLoad(r), "the file cannot be opened");
  EXPECT_EQ(store.count, 1);
  EXPECT_EQ(store.slots[0].time, -1000);
}

TEST_F(RecordingFileOnDisk, APipeOrADeviceIsRefusedUnreadAndChangesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows build refuses devices in LoadRecordingFileWin32";
#else
  const auto pipe = dir_ / "pipe.ksv";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // no writer: opening it would wait for ever
  // Each would go wrong differently if it were read: the pipe would block, while /dev/urandom
  // delivers random bytes without end, which could pass for a count and samples.
  for (const std::filesystem::path& path : {pipe, std::filesystem::path("/dev/urandom")}) {
    SampleStore store;
    FillOld(store, 2, 1);
    const LoadResult r = LoadRecordingFile(path, store);
    EXPECT_EQ(r.outcome, LoadOutcome::kNotAFile) << path;
    EXPECT_EQ(DescribeLoad(r), "this is a device or a pipe, not a recording file");
    EXPECT_EQ(store.count, 1);
  }
#endif
}

}  // namespace
}  // namespace kestrova
