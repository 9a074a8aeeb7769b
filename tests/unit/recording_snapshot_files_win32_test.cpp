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
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

class SnapshotFilesWin32Test : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("kestrova_snapshot_"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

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
  // Each case fails for a reason of its own, so a reason read after another call would show. (A
  // read-only file is refused with the folder's reason, access denied, on Windows; Wine running as
  // root writes it all the same, so the folder stands for it here.)
  const auto in_use = dir_ / "clip2.bmp";
  const win32::UniqueFile holder(CreateFileW(in_use.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const auto folder = dir_ / "clip3.bmp";
  std::filesystem::create_directory(folder);

  struct Case {
    const char* what;
    std::filesystem::path path;
    DWORD error;
  };
  const Case cases[] = {
      {"a folder that does not exist", dir_ / "missing" / "clip1.bmp", ERROR_PATH_NOT_FOUND},
      {"a file another program holds open", in_use, ERROR_SHARING_VIOLATION},
      {"a name that is a folder", folder, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapshotFilesWin32 files;
    const auto failure = files.Write(c.path.string(), bytes_);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, win32::SystemReasonUtf8(c.error));
    EXPECT_EQ(failure->full_path, c.path.string());
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));  // left as it was
}

}  // namespace
}  // namespace kestrova
#endif
