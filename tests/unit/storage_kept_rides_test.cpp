#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kept_ride_fakes.h"
#include "storage/kept_ride_index.h"
#include "storage/kept_rides.h"
#include "test_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::FakeKeptRidePlatform;
using testing::FileBytes;
using testing::KeptImage;
using Names = std::vector<std::string>;

Names NamesIn(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() == kKeptRidesIndexName) continue;  // the record of Kestrova's own
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFileOfSize(const fs::path& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A recording of `samples` passes, 16 ms apart, whose pending slot holds one more pass, through
// the keeper as the loop drives it.
void Record(RideKeeper& keeper, SampleStore& store, int samples, float vertical = 1.0f) {
  keeper.Begin();
  store.count = 0;
  for (int i = 0; i < samples; ++i) {
    store.slots[i] = Sample{i * 16, vertical + float(i), 0.5f, -0.5f, 30.0f};
    store.count = i + 1;
    store.PendingSlot() = Sample{(i + 1) * 16, 7, 7, 7, 7};
    keeper.Update(store, static_cast<std::uint32_t>(1000 + i * 16));
  }
  keeper.End(store);
}

TEST(KeptRides, NamesSortAsTheirTimesAndReadBack) {
  struct Case {
    RideDateTime when;
    int number;
    const char* stem;
  };
  const Case cases[] = {
      {{2024, 5, 6, 14, 3, 22}, 1, "2024-05-06 14-03-22"},
      {{2024, 5, 6, 14, 3, 22}, 2, "2024-05-06 14-03-22 2"},
      {{999, 12, 31, 0, 0, 9}, 1, "0999-12-31 00-00-09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RideFileStem(c.when, c.number), c.stem);
    RideDateTime read;
    ASSERT_TRUE(ParseRideFileStem(c.stem, read)) << c.stem;
    EXPECT_EQ(RideDateTimeText(read), RideDateTimeText(c.when));
  }
  EXPECT_EQ(RideDateTimeText({2024, 5, 6, 14, 3, 22}), "2024-05-06 14:03:22");
  for (const char* not_a_ride :
       {"", "ride", "2024-05-06 14-03", "2024-05-06 14:03:22", "2024-0a-06 14-03-22"}) {
    RideDateTime read;
    EXPECT_FALSE(ParseRideFileStem(not_a_ride, read)) << not_a_ride;
  }
}

TEST(KeptRides, TheOldestGoFirstPastTheCountOrTheSizeAndTheNewestStays) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  for (int day = 1; day <= 21; ++day) {
    WriteFileOfSize(folder / (RideFileStem({2024, 5, day, 9, 0, 0}) + ".ksv"), 10);
  }
  WriteFileOfSize(folder / "2024-05-01 09-00-00.journal", 10);  // a journal is no kept ride
  TrimKeptRides(platform, folder, folder / "2024-05-21 09-00-00.ksv");
  Names names = NamesIn(folder);
  ASSERT_EQ(ListKeptRides(platform, folder).size(), 20u);
  EXPECT_EQ(ListKeptRides(platform, folder).front().filename(), "2024-05-02 09-00-00.ksv");
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-01 09-00-00.journal"), 1);

  // By size: 100 bytes allowed, five of 30: the three newest are left.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int day = 1; day <= 5; ++day) {
    WriteFileOfSize(folder / (RideFileStem({2024, 5, day, 9, 0, 0}) + ".ksv"), 30);
  }
  TrimKeptRides(platform, folder, {}, 20, 100);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-03 09-00-00.ksv", "2024-05-04 09-00-00.ksv",
                                    "2024-05-05 09-00-00.ksv"}));
  // The ride to keep stays even where it sorts first (a clock put back).
  TrimKeptRides(platform, folder, folder / "2024-05-03 09-00-00.ksv", 1);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-03 09-00-00.ksv"}));
  fs::remove_all(folder);
}

TEST(KeptRides, ARecordingIsJournalledAsItIsMadeAndKeptAtItsEndAsSaveWouldWriteIt) {
  const fs::path folder = MakeTestFolder("kept_") / "Kestrova" / "Kept rides";
  FakeKeptRidePlatform platform;
  RideKeeper keeper(folder, platform);
  SampleStore store;
  keeper.Begin();
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-06 14-03-22.journal"})) << "the folder is made";
  store.count = 0;
  std::uint32_t tick = 5000;
  for (int i = 0; i < 40; ++i, tick += 16) {
    store.slots[i] = Sample{i * 16, 1.0f, 0, 0, 30};
    store.count = i + 1;
    keeper.Update(store, tick);
  }
  keeper.End(store);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-06 14-03-22.ksv"})) << "the journal is gone";
  EXPECT_EQ(FileBytes(folder / "2024-05-06 14-03-22.ksv"), KeptImage(store));
  EXPECT_EQ(keeper.TakeFault(), "");

  // A second ride in the same second gets a name of its own; one with no samples is not kept.
  Record(keeper, store, 3);
  Record(keeper, store, 0);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-06 14-03-22 2.ksv", "2024-05-06 14-03-22.ksv"}));
  fs::remove_all(folder.parent_path().parent_path());
}

TEST(KeptRides, TheJournalHoldsTheSamplesOfTheLastHandOverWhileTheRecordingRuns) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  RideKeeper keeper(folder, platform);
  SampleStore store;
  keeper.Begin();
  const fs::path journal = folder / "2024-05-06 14-03-22.journal";
  const auto journalled = [&] {
    // The writer works on a thread of its own: the hand-over shows once it has written.
    SampleStore read;
    for (int tries = 0; tries < 500; ++tries) {
      std::ifstream in(journal, std::ios::binary);
      ReadJournal(in, read);
      if (read.count == store.count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return read.count;
  };
  store.count = 0;
  const auto pass = [&](int samples, std::uint32_t tick) {
    store.count = samples;
    keeper.Update(store, tick);
  };
  pass(1, 1000);  // the first pass starts the clock
  pass(5, 1000 + kJournalHandOverMs - 1);
  pass(6, 1000 + kJournalHandOverMs);  // handed over
  EXPECT_EQ(journalled(), 6);
  pass(2, 1000 + kJournalHandOverMs + 16);  // a cut under the recording: at once
  EXPECT_EQ(journalled(), 2);
  keeper.End(store);
  fs::remove_all(folder);
}

TEST(KeptRides, AFaultyJournalLeavesTheRideToItsEndAndAFailedKeepSaysWhyOnce) {
  struct Case {
    const char* what;
    std::uint64_t journal_room;
    std::string create_error;
    std::string write_error;
    bool folder_blocked;
    const char* fault;  // in the message, or null when the ride is kept
  };
  const Case cases[] = {
      {"disk full while journalling", 64, "", "", false, nullptr},
      {"a journal that cannot be made", UINT64_MAX, "The file exists.", "", false, nullptr},
      {"disk full at the end", 64, "", testing::kDiskFull, false, testing::kDiskFull},
      {"a folder that cannot be made", UINT64_MAX, "", "", true, "The folder cannot be made"},
  };
  for (const Case& c : cases) {
    const fs::path root = MakeTestFolder("kept_");
    fs::path folder = root / "Kept rides";
    if (c.folder_blocked) {
      WriteFileOfSize(root / "file", 1);  // a file where a folder should be
      folder = root / "file" / "Kept rides";
    }
    FakeKeptRidePlatform platform;
    platform.journal_room = c.journal_room;
    platform.create_error = c.create_error;
    platform.write_error = c.write_error;
    RideKeeper keeper(folder, platform);
    SampleStore store;
    Record(keeper, store, 30);
    EXPECT_EQ(store.count, 30) << c.what << ": the recording went on in memory";
    const std::string fault = keeper.TakeFault();
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, "") << c.what;
      EXPECT_EQ(FileBytes(folder / "2024-05-06 14-03-22.ksv"), KeptImage(store)) << c.what;
      EXPECT_EQ(NamesIn(folder), (Names{"2024-05-06 14-03-22.ksv"})) << c.what;
    } else {
      EXPECT_NE(fault.find("was not kept"), std::string::npos) << c.what << ": " << fault;
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
      EXPECT_NE(fault.find("press Save"), std::string::npos) << c.what;
      EXPECT_EQ(keeper.TakeFault(), "") << c.what << ": said once";
    }
    fs::remove_all(root);
  }
}

TEST(KeptRides, AnUnsavedRideIsKeptAsItStandsAndASavedOneNeedsNoCopy) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  RideKeeper keeper(folder, platform);
  SampleStore store;
  const fs::path first = folder / "2024-05-06 14-03-22.ksv";
  Record(keeper, store, 10);
  ASSERT_EQ(platform.kept_writes, 1);
  keeper.KeepUnsaved(store);  // Start or close over a ride kept as it stands: nothing to do
  EXPECT_EQ(platform.kept_writes, 1);

  // Cut End: the kept copy is the cut ride from then on.
  store.count = 4;
  keeper.StoreChanged();
  keeper.KeepUnsaved(store);
  EXPECT_EQ(FileBytes(first), KeptImage(store));

  // Saved: the copy goes; cut again after the save, it is kept anew, at the time of the keep.
  const fs::path elsewhere = folder.parent_path() / (folder.filename().string() + "_saved");
  keeper.StoreSaved(elsewhere / "ride.ksv");
  EXPECT_FALSE(fs::exists(first));
  store.count = 2;
  keeper.StoreChanged();
  platform.now.minute = 30;
  keeper.KeepUnsaved(store);
  EXPECT_EQ(FileBytes(folder / "2024-05-06 14-30-22.ksv"), KeptImage(store));

  // A loaded file is no unsaved ride; a kept ride loaded is, and its save removes it.
  keeper.StoreReplaced();
  keeper.KeepUnsaved(store);
  keeper.StoreSaved(elsewhere / "ride.ksv");
  EXPECT_TRUE(fs::exists(folder / "2024-05-06 14-30-22.ksv"));
  keeper.StoreReplaced(folder / "2024-05-06 14-30-22.ksv");
  keeper.StoreSaved(elsewhere / "ride.ksv");
  EXPECT_EQ(NamesIn(folder), Names{});
  fs::remove_all(folder);
}

TEST(KeptRides, JournalsLeftBehindBecomeKeptRidesUnlessARunningProgramHoldsThem) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  // A journal cut inside its fourth record, one that another Kestrova writes, one with no sample.
  std::vector<std::uint8_t> journal(4, 0);
  for (int i = 0; i < 3; ++i) {
    std::uint8_t record[kSampleRecordBytes];
    EncodeSample(Sample{100 + i * 16, 1, 2, 3, 4}, record);
    journal.insert(journal.end(), record, record + kSampleRecordBytes);
  }
  journal.resize(journal.size() + 7, 0xAB);
  std::ofstream(folder / "2024-05-01 10-00-00.journal", std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()), static_cast<long>(journal.size()));
  WriteFileOfSize(folder / "2024-05-02 10-00-00.journal", 64);
  std::ofstream(folder / "2024-05-03 10-00-00.journal", std::ios::binary) << std::string(4, '\0');
  platform.held.insert(folder / "2024-05-02 10-00-00.journal");

  RideKeeper keeper(folder, platform);
  SampleStore scratch;
  const std::vector<LeftRide> left = keeper.KeepLeftJournals(scratch);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].file, folder / "2024-05-01 10-00-00.ksv");
  EXPECT_EQ(RideDateTimeText(left[0].started), "2024-05-01 10:00:00");
  EXPECT_EQ(left[0].samples, 3);
  EXPECT_EQ(left[0].length_ms, 132);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-01 10-00-00.ksv", "2024-05-02 10-00-00.journal"}));
  // The kept ride loads as the three whole samples, the pending slot repeating the last.
  SampleStore loaded;
  const LoadResult result = LoadRecordingFile(left[0].file, loaded);
  EXPECT_EQ(result.outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.count, 3);
  EXPECT_EQ(loaded.slots[2].time, 132);
  EXPECT_EQ(loaded.slots[3].time, 132);
  // Said once: at the next start nothing is left to find.
  EXPECT_TRUE(keeper.KeepLeftJournals(scratch).empty());
  fs::remove_all(folder);
}

// A ride of `samples` recorded at the given minute and second of the fake clock.
void RecordAt(RideKeeper& keeper, FakeKeptRidePlatform& platform, SampleStore& store, int minute,
              int second, int samples) {
  platform.now.minute = minute;
  platform.now.second = second;
  Record(keeper, store, samples);
}

TEST(KeptRides, OnlyRidesKestrovaWroteMakeRoomAndASaveOverTheKeptCopyKeepsIt) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  RideKeeper keeper(folder, platform);
  SampleStore store;
  WriteFileOfSize(folder / "1 my best ride.ksv", 10);
  // Saved by the user over the kept copy itself: the file saved stays, and is the user's.
  RecordAt(keeper, platform, store, 0, 0, 10);
  const fs::path saved_over = folder / "2024-05-06 14-00-00.ksv";
  keeper.StoreSaved(saved_over);
  EXPECT_EQ(FileBytes(saved_over), KeptImage(store));
  // A ride loaded from the kept rides and saved elsewhere leaves them.
  RecordAt(keeper, platform, store, 0, 1, 10);
  const fs::path loaded = folder / "2024-05-06 14-00-01.ksv";
  ASSERT_TRUE(keeper.IsKeptRide(loaded));
  EXPECT_FALSE(keeper.IsKeptRide(saved_over));
  keeper.StoreReplaced(loaded);
  keeper.StoreSaved(folder.parent_path() / "elsewhere.ksv");
  EXPECT_FALSE(fs::exists(loaded));
  // Twenty-one rides kept: the oldest of Kestrova's goes, never the user's two files.
  for (int second = 10; second < 31; ++second) RecordAt(keeper, platform, store, 1, second, 10);
  const Names names = NamesIn(folder);
  EXPECT_EQ(names.size(), 22u);
  EXPECT_EQ(names.front(), "1 my best ride.ksv");
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-06 14-00-00.ksv"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-06 14-01-10.ksv"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-06 14-01-11.ksv"), 1);
  fs::remove_all(folder);
}

TEST(KeptRides, BlipsGoBeforeLongRidesAndRidesOfOneSecondGoInTheOrderMade) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  RideKeeper keeper(folder, platform);
  SampleStore store;
  // Twenty rides of 20 s, then twenty Start/Stop blips of 0.7 s.
  for (int minute = 0; minute < 20; ++minute) RecordAt(keeper, platform, store, minute, 0, 1250);
  for (int second = 0; second < 20; ++second) RecordAt(keeper, platform, store, 30, second, 44);
  Names names = NamesIn(folder);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "2024-05-06 14-01-00.ksv") << "only the oldest long ride made room";
  EXPECT_EQ(names.back(), "2024-05-06 14-30-19.ksv") << "the last blip stays, as it was kept";

  // Two rides of the same second: the first made goes first, whatever their names.
  fs::remove_all(folder);
  for (int n = 0; n < 21; ++n) RecordAt(keeper, platform, store, 50, n < 2 ? 0 : n, 10);
  names = NamesIn(folder);
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-06 14-50-00.ksv"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-06 14-50-00 2.ksv"), 1);

  // Kept before the record existed, the rides of one second go in their numbers' order.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* name : {"2024-05-06 10-00-00 10.ksv", "2024-05-06 10-00-00 2.ksv",
                           "2024-05-06 10-00-00.ksv", "2024-05-06 09-59-59.ksv"}) {
    WriteFileOfSize(folder / name, 10);
  }
  TrimKeptRides(platform, folder, {}, 2);
  EXPECT_EQ(NamesIn(folder), (Names{"2024-05-06 10-00-00 10.ksv", "2024-05-06 10-00-00 2.ksv"}));
  fs::remove_all(folder);
}

TEST(KeptRides, WritesCutShortCountUntilTheNextStartRemovesThemUnlessTheirWriterRuns) {
  const fs::path folder = MakeTestFolder("kept_");
  const fs::path saved_to = folder.parent_path() / (folder.filename().string() + "_saves");
  fs::create_directories(saved_to);
  FakeKeptRidePlatform platform;
  SampleStore store;
  {
    RideKeeper keeper(folder, platform);
    RecordAt(keeper, platform, store, 0, 0, 10);
    keeper.StoreSaved(saved_to / "ride.ksv");
  }
  WriteFileOfSize(folder / "2024-05-06 14-00-00.ksv.81.writing", 90);
  WriteFileOfSize(folder / "2024-05-06 14-00-01.ksv.7.writing", 90);  // another Kestrova's
  WriteFileOfSize(saved_to / "ride.ksv.1234.writing", 90);
  WriteFileOfSize(saved_to / "notes.writing", 90);  // no temporary file of Kestrova's
  platform.held.insert(folder / "2024-05-06 14-00-01.ksv.7.writing");
  // The kept ride and the two temporary files are more than 200 bytes: the ride goes.
  TrimKeptRides(platform, folder, {}, 20, 200);
  EXPECT_EQ(NamesIn(folder),
            (Names{"2024-05-06 14-00-00.ksv.81.writing", "2024-05-06 14-00-01.ksv.7.writing"}));
  RideKeeper keeper(folder, platform);
  EXPECT_TRUE(keeper.KeepLeftJournals(store).empty());
  EXPECT_EQ(NamesIn(folder), Names{"2024-05-06 14-00-01.ksv.7.writing"});
  EXPECT_EQ(NamesIn(saved_to), Names{"notes.writing"});
  fs::remove_all(folder);
  fs::remove_all(saved_to);
}

TEST(KeptRides, AtStartUpOnlyWhatChecksIsOfferedAndWhatDidNotIsSaidAndSetAside) {
  const fs::path folder = MakeTestFolder("kept_");
  FakeKeptRidePlatform platform;
  SampleStore store;
  {
    // A recording's journal, left behind by a kill: the writer's own bytes.
    RideKeeper keeper(folder, platform);
    keeper.Begin();
    store.count = 0;
    for (int i = 0; i < 40; ++i) {
      store.slots[i] = Sample{i * 16, 1, 2, 3, 4};
      store.count = i + 1;
      keeper.Update(store, static_cast<std::uint32_t>(1000 + i * 16));
    }
    // Once the writer's thread has written the hand-overs, the journal is copied as a kill
    // would leave it.
    const fs::path journal = folder / "2024-05-06 14-03-22.journal";
    const auto journalled = [&journal] {
      SampleStore read;
      std::ifstream in(journal, std::ios::binary);
      return ReadJournal(in, read).samples;
    };
    for (int tries = 0; tries < 500 && journalled() == 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fs::copy_file(folder / "2024-05-06 14-03-22.journal", folder / "2024-05-01 10-00-00.journal");
    keeper.End(store);
  }
  const auto append = [](const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
  };
  append(folder / "2024-05-01 10-00-00.journal", std::string(50, '\x7f'));
  append(folder / "2024-05-02 10-00-00.journal", "PK\x03\x04 not a journal at all, but a zip");
  // 2 GB of nothing, as a sparse file: read no further than a store holds.
  {
    std::ofstream(folder / "2024-05-03 10-00-00.journal", std::ios::binary);
    fs::resize_file(folder / "2024-05-03 10-00-00.journal", std::uintmax_t{2} << 30);
  }
  RideKeeper keeper(folder, platform);
  auto scratch = std::make_unique<SampleStore>();
  const std::vector<LeftRide> left = keeper.KeepLeftJournals(*scratch);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].file.filename(), "2024-05-01 10-00-00.ksv");
  EXPECT_GT(left[0].samples, 0);
  EXPECT_TRUE(left[0].dropped) << "the garbage after the hand-overs";
  EXPECT_EQ(left[1].samples, kMaxSamples);
  EXPECT_TRUE(left[1].dropped) << "more than a store holds";
  const Names names = NamesIn(folder);
  EXPECT_EQ(std::count(names.begin(), names.end(), "2024-05-02 10-00-00.journal.unreadable"), 1);
  EXPECT_NE(keeper.TakeFault().find("2024-05-02 10-00-00.journal.unreadable"), std::string::npos);
  EXPECT_TRUE(keeper.KeepLeftJournals(*scratch).empty()) << "set aside: never offered again";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrova
