// The main window's kept rides: a ride that was being recorded when Kestrova ended is offered
// once at start-up and loads as its journal held it or stays kept, and closing over an unsaved
// ride keeps it as it stands (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kept_ride_fakes.h"
#include "storage/kept_rides.h"
#include "storage/recording_file.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"

namespace kestrova::ui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTestRegKey = "Software\\KestrovaUnitTests\\KeptRides";

Sample JournalSample(int i) {
  return Sample{i * 16, 1.0f + 0.01f * float(i), -0.5f, 0.25f, 30.0f};
}

class MainWindowKeptRidesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    fs::create_directories(kept_rides_);
  }

  // Starts the window over the test's folder and lets its start-up messages run.
  void StartWindow(bool answer) {
    answer_ = answer;
    CreateForm(kTestRegKey);
    PumpPending();
  }

  // A journal of `samples` whole samples and part of one more, as a killed Kestrova leaves it.
  void LeaveJournal(const std::string& stem, int samples) {
    std::vector<std::uint8_t> bytes(kCountFieldBytes, 0);
    for (int i = 0; i <= samples; ++i) {
      std::uint8_t record[kSampleRecordBytes];
      EncodeSample(JournalSample(i), record);
      bytes.insert(bytes.end(), record, record + (i < samples ? kSampleRecordBytes : 9));
    }
    std::ofstream(kept_rides_ / (stem + ".journal"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
};

TEST_F(MainWindowKeptRidesTest, ARideLeftByAKilledKestrovaIsOfferedOnceAndLoadsAsItsJournalHeld) {
  LeaveJournal("2024-05-06 14-03-22", 64);
  StartWindow(/*answer=*/true);
  ASSERT_EQ(questions_.size(), 1u);
  const std::string& question = questions_[0];
  EXPECT_NE(question.find("Kestrova ended while it was recording a ride"), std::string::npos);
  EXPECT_NE(question.find("2024-05-06 14:03:22, 1.0 s, 64 samples"), std::string::npos) << question;
  EXPECT_NE(question.find("2024-05-06 14-03-22.ksv"), std::string::npos) << question;
  EXPECT_NE(question.find("Load it now?"), std::string::npos);
  const SampleStore& store = form_->state().store;
  ASSERT_EQ(store.count, 64);
  EXPECT_EQ(store.slots[63].time, JournalSample(63).time);
  EXPECT_EQ(store.slots[63].vertical, JournalSample(63).vertical);
  EXPECT_EQ(store.slots[64].time, store.slots[63].time) << "the part of a sample is not one";
  EXPECT_GT(store.distance[63], 0.0f) << "the distances follow the load";
  EXPECT_EQ(store.distance[64], store.distance[63]);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(fs::exists(kept_rides_ / "2024-05-06 14-03-22.ksv"));
  EXPECT_FALSE(fs::exists(kept_rides_ / "2024-05-06 14-03-22.journal"));

  // Once: the next start finds nothing to offer.
  form_.reset();
  questions_.clear();
  StartWindow(true);
  EXPECT_TRUE(questions_.empty());
}

TEST_F(MainWindowKeptRidesTest, ARideLeftAndNotLoadedStaysKeptAndAnUnsavedOneIsKeptAtClose) {
  LeaveJournal("2024-05-06 14-03-22", 10);
  StartWindow(/*answer=*/false);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(form_->state().store.count, 0) << "the store stays empty";
  SampleStore kept;
  EXPECT_EQ(LoadRecordingFile(kept_rides_ / "2024-05-06 14-03-22.ksv", kept).outcome,
            LoadOutcome::kLoaded);
  EXPECT_EQ(kept.count, 10);

  // A ride changed after its recording (as Cut End does) is kept as it stands when the window
  // closes, without a question.
  SampleStore& store = form_->state().store;
  for (int i = 0; i < 5; ++i) store.slots[i] = JournalSample(i);
  store.count = 5;
  form_->ride_keeper()->StoreChanged();
  testing::FakeKeptRidePlatform files;
  const std::size_t rides_before = ListKeptRides(files, kept_rides_).size();
  SendMessageA(form_->hwnd(), WM_CLOSE, 0, 0);
  const std::vector<fs::path> rides = ListKeptRides(files, kept_rides_);
  ASSERT_EQ(rides.size(), rides_before + 1);
  SampleStore closed;
  ASSERT_EQ(LoadRecordingFile(rides.back(), closed).outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(closed.count, 5);
  EXPECT_EQ(closed.slots[4].vertical, JournalSample(4).vertical);
  EXPECT_EQ(questions_.size(), 1u) << "no question at close";
  EXPECT_TRUE(notices_.empty());
}

}  // namespace
}  // namespace kestrova::ui
#endif
