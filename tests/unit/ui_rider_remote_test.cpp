// The window's remote controls on Windows: snapshots written in the current folder, a snapshot
// that cannot be written reported once with the full path and the system's reason while a held
// key keeps retrying, and the number kept for the next try (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recognition/strip_image.h"
#include "test_folder.h"
#include "ui/rider_remote.h"

namespace kestrova::ui {
namespace {

TEST(RiderRemote, SnapshotFailureIsReportedOnceAndKeepsItsNumber) {
  const std::filesystem::path dir = MakeTestFolder("kestrova_remote_");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::filesystem::create_directory(dir / "clip0.bmp");  // in the way of the file

  StripImage strip;
  RunFlags flags;
  std::vector<std::string> reports;
  RiderRemote* self = nullptr;
  RiderRemote::Window window;
  window.start_recording = [] {};
  window.stop_recording = [] {};
  window.capture_strip = [&strip] { return strip.View(); };
  window.report_error = [&](const std::string& message) {
    reports.push_back(message);
    // The box's own message loop runs the hot-key polls: Ctrl+Alt+P, still held, tries again.
    self->SaveSnapshot();
    self->SaveSnapshot();
  };
  RiderRemote remote(flags, window);
  self = &remote;

  remote.SaveSnapshot();
  ASSERT_EQ(reports.size(), 1u);
  const std::string full_path = (dir / "clip0.bmp").string();
  EXPECT_EQ(reports[0].rfind("Cannot create file \"" + full_path + "\". ", 0), 0u) << reports[0];
  EXPECT_GT(reports[0].size(), full_path.size() + 22) << "the system's reason follows";
  EXPECT_EQ(remote.snapshots().counter(), 0);

  std::filesystem::remove(dir / "clip0.bmp");
  remote.SaveSnapshot();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(dir / "clip0.bmp"), 54u + 640 * 3 * 10);
  EXPECT_EQ(remote.snapshots().counter(), 1);

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrova::ui
#endif
