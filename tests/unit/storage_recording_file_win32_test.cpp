// The Save and Load file work of the window, on the system's file calls (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file_win32.h"
#include "test_folder.h"

namespace kestrova {
namespace {

class RecordingFileWin32 : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("kestrova_win32_"); }
  // One test leaves a read-only file behind, and that attribute can block deletion, so it is
  // cleared on the folder's direct entries before the folder is removed.
  void TearDown() override {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(dir_);
  }

  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string, which differs from the text the caller expects.
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t FileCount() const {
    return std::distance(std::filesystem::directory_iterator(dir_), {});
  }

  std::filesystem::path dir_;
};

TEST_F(RecordingFileWin32, SaveReplacesTheFileAndLoadReadsItBack) {
  const auto path = dir_ / L"ride \u00e9t\u00e9.ksv";  // a name outside the ANSI range
  std::ofstream(path, std::ios::binary) << "older";
  SampleStore saved;
  saved.count = 2;
  for (int i = 0; i < 4; ++i) saved.slots[i] = Sample{i * 10, 1.0f * i, 2.0f, 3.0f, 4.0f};

  const SaveResult result = SaveRecordingFile(path, saved, Win32FileSystem());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(std::filesystem::file_size(path), kRecordingFileBytes);
  EXPECT_EQ(FileCount(), 1u);  // no temporary file left

  SampleStore loaded;
  // Slot 3 was saved with time 30, so the -5 can only survive if the load stops after the pending
  // slot 2.
  loaded.slots[3].time = -5;
  const LoadResult r = LoadRecordingFileWin32(path.wstring(), loaded);
  EXPECT_EQ(r.outcome, LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.count, 2);
  EXPECT_EQ(loaded.slots[2].time, 20);
  EXPECT_EQ(loaded.slots[3].time, -5);  // only count + 1 records are read
}

TEST_F(RecordingFileWin32, AFailedSaveLeavesThePreviousFileAndNoLeftovers) {
  SampleStore store;
  store.count = 1;
  const auto read_only = dir_ / L"kept.ksv";
  std::ofstream(read_only, std::ios::binary) << "the earlier ride";
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));

  // The first target exists but may not be replaced; the second has no folder to be written in.
  // Both share one store and one folder, so the final checks cover the two failures together.
  const struct {
    const char* what;
    std::filesystem::path path;
  } cases[] = {
      {"read-only target", read_only},
      {"missing folder", dir_ / L"missing" / L"ride.ksv"},
  };
  for (const auto& c : cases) {
    const SaveResult result = SaveRecordingFile(c.path, store, Win32FileSystem());
    EXPECT_FALSE(result.ok) << c.what;
    // Only some text is required, since the system's wording can differ with its language.
    EXPECT_FALSE(result.error.empty()) << c.what;
  }
  EXPECT_TRUE(Contents(read_only) == "the earlier ride");  // compared quietly: it may be 20 MB
  // Just kept.ksv: neither a temporary file nor the missing folder may have been created.
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(RecordingFileWin32, LoadOfAFileThatCannotBeOpenedChangesNothing) {
  SampleStore store;
  store.count = 3;
  store.slots[0].time = 99;
  const auto locked = dir_ / L"locked.ksv";
  // 24 zero bytes are a complete recording with count 0 and one record, so if the lock did not
  // stop the load it would succeed and overwrite the count and slot 0.
  std::ofstream(locked, std::ios::binary) << std::string(24, '\0');
  // Held open without sharing by someone else, as a file being written is.
  HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  for (const auto& path : {dir_ / L"absent.ksv", locked}) {
    const LoadResult r = LoadRecordingFileWin32(path.wstring(), store);
    EXPECT_EQ(r.outcome, LoadOutcome::kCannotOpen) << path;
    EXPECT_EQ(store.count, 3);
    EXPECT_EQ(store.slots[0].time, 99);
  }
  // Must come before TearDown, because a handle that shares nothing blocks deletion of the file.
  // The loop uses EXPECT, which does not leave the test early, so this line is reached.
  CloseHandle(holder);
}

TEST_F(RecordingFileWin32, LoadRefusesADeviceUnreadAndChangesNothing) {
  SampleStore store;
  store.count = 3;
  store.slots[0].time = 99;
  // NUL can be opened and reads as empty, so without a check of the file's type it would look like
  // a file too short for its count.
  const LoadResult r = LoadRecordingFileWin32(L"NUL", store);
  EXPECT_EQ(r.outcome, LoadOutcome::kNotAFile);
  EXPECT_EQ(DescribeLoad(r), "this is a device or a pipe, not a recording file");
  EXPECT_EQ(store.count, 3);
  EXPECT_EQ(store.slots[0].time, 99);
}

}  // namespace
}  // namespace kestrova
#endif  // _WIN32
