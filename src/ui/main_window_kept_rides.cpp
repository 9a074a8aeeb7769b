// The main window's kept rides: every ride of the store that was not saved is kept before Start,
// Load or closing replaces it, and a ride that was being recorded when the program ended is
// offered at start-up.

#include <memory>

#include "recording/recording_loop.h"
#include "recording/store_ops.h"
#include "storage/kept_ride_files_win32.h"
#include "storage/recording_file_win32.h"
#include "text/format.h"
#include "ui/main_window.h"
#include "win32/system_reason.h"

namespace kestrova::ui {
namespace {

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string LeftRideQuestion(const LeftRide& ride, const std::filesystem::path& folder) {
  return FormatText(
      "Kestrova ended while it was recording a ride:\n\n%s, %.1f s, %d samples.\n\n"
      "The ride is kept in\n%s\nas %s.\n\nLoad it now?",
      {RideDateTimeText(ride.started), ride.length_ms / 1000.0, ride.samples, PathText(folder),
       PathText(ride.file.filename())});
}

}  // namespace

void MainWindow::SetKeptRidesFolder(std::filesystem::path folder) {
  kept_rides_folder_ = std::move(folder);
}

void MainWindow::StartKeepingRides() {
  if (kept_rides_folder_.empty()) kept_rides_folder_ = KeptRidesFolder();
  kept_ride_platform_ = std::make_unique<KeptRidePlatformWin32>();
  ride_keeper_ = std::make_unique<RideKeeper>(kept_rides_folder_, *kept_ride_platform_);
  loop_->SetJournal(ride_keeper_.get());
  // Once the window is shown and its messages run.
  PostMessageW(hwnd(), kLeftRidesMessage, 0, 0);
}

void MainWindow::KeepUnsavedRide() {
  if (ride_keeper_) ride_keeper_->KeepUnsaved(state_->store);
}

void MainWindow::ReportKeptRideFault() {
  if (!ride_keeper_) return;
  const std::string fault = ride_keeper_->TakeFault();
  if (fault.empty()) return;
  ShowNotice(fault, win32::NoticeKind::kWarning);
}

bool MainWindow::AskUser(const std::string& question) {
  if (ask_user_) return ask_user_(question);
  return win32::Notice(hwnd(), question, win32::NoticeKind::kQuestion);
}

void MainWindow::OfferLeftRides() {
  if (!ride_keeper_) return;
  if (loop_running_) {
    // A recording started first: the question waits until it has ended.
    left_rides_pending_ = true;
    return;
  }
  left_rides_pending_ = false;
  std::vector<LeftRide> rides;
  {
    const auto scratch = std::make_unique<SampleStore>();
    rides = ride_keeper_->KeepLeftJournals(*scratch);
  }
  for (const LeftRide& ride : rides) {
    if (!AskUser(LeftRideQuestion(ride, ride_keeper_->folder()))) continue;
    // A ride recorded while the question was shown is kept before it goes.
    KeepUnsavedRide();
    const LoadResult loaded = LoadRecordingFileWin32(ride.file.wstring(), state_->store);
    if (!CountTaken(loaded.outcome)) continue;
    ride_keeper_->StoreReplaced(ride.file);
    ComputeDistance(state_->store, SpeedInMph());
    RedrawGraph();
  }
  ReportKeptRideFault();
}

}  // namespace kestrova::ui
