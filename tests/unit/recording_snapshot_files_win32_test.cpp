// Strip snapshots written with the system's file calls: a failure names the full path and the
// system's real reason for it (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "recording/snapshot_files_win32.h"
#include "test_folder.h"
#include "win32/system_reason.h"

namespace kestrova {
namespace {

class SnapshotFilesWin32Test : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("kestrova_snapshot_"); }
  void TearDown() override {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  const std::vector<std::uint8_t> bytes_ = {'B', 'M', 1, 2, 3};
};

TEST_F(SnapshotFilesWin32Test, WritesTheWholeFile) {
  const auto path = dir_ / "clip1.bmp";
  SnapshotFilesWin32 files;
  EXPECT_FALSE(files.Write(path.string(), bytes_).has_value());
  EXPECT_EQ(std::filesystem::file_size(path), bytes_.size());
}

TEST_F(SnapshotFilesWin32Test, AFailureCarriesTheSystemsReasonForIt) {
  const auto read_only = dir_ / "clip2.bmp";
  {
    SnapshotFilesWin32 files;
    ASSERT_FALSE(files.Write(read_only.string(), bytes_).has_value());
  }
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));

  struct Case {
    const char* what;
    std::filesystem::path path;
    DWORD error;
  };
  const Case cases[] = {
      {"a folder that does not exist", dir_ / "missing" / "clip1.bmp", ERROR_PATH_NOT_FOUND},
      {"a read-only file", read_only, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapshotFilesWin32 files;
    const auto failure = files.Write(c.path.string(), bytes_);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, win32::SystemReason(c.error));
    EXPECT_EQ(failure->full_path, c.path.string());
  }
  EXPECT_EQ(std::filesystem::file_size(read_only), bytes_.size());  // left as it was
}

}  // namespace
}  // namespace kestrova
#endif
