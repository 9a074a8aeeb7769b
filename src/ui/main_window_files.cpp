// The main window's handlers that keep recordings: Save and Load, and the error box.
#include "recording/store_ops.h"
#include "storage/kept_rides.h"
#include "ui/main_window.h"
#include "ui/recording_file_dialogs.h"

namespace kestrova::ui {

void MainWindow::ReportError(const std::string& message) {
  if (report_error_) {
    report_error_(message);
  } else {
    MessageBoxA(hwnd(), message.c_str(), kCaption, MB_OK | MB_ICONERROR);
  }
}

void MainWindow::SaveRecording() {
  // A failed save shows its own error box; the earlier file stays as it was. A saved ride needs
  // no kept copy.
  if (SaveRecordingCommand(hwnd(), state_->store) && ride_keeper_) ride_keeper_->StoreSaved();
}

void MainWindow::LoadRecording() {
  // A file that cannot be read leaves the store as it was, and the distances and the graph
  // follow all the same; only a cancelled dialog does nothing.
  // The ride shown is kept first, if it is unsaved; with none, the dialog starts among the kept
  // rides.
  KeepUnsavedRide();
  ReportKeptRideFault();
  const bool empty = state_->store.count == 0;
  const std::wstring first_folder =
      empty && !ListKeptRides(kept_rides_folder_).empty() ? kept_rides_folder_.wstring() : L"";
  LoadNotice notice;
  if (!LoadRecordingCommand(hwnd(), state_->store, notice, first_folder)) return;
  const bool taken = notice.text.empty() || notice.warning;
  if (taken && ride_keeper_) ride_keeper_->StoreReplaced();
  ComputeDistance(state_->store, SpeedInMph());
  RedrawGraph();
  if (notice.text.empty()) return;
  if (report_error_) {
    report_error_(std::string(notice.text.begin(), notice.text.end()));  // tests read ASCII
  } else {
    MessageBoxW(hwnd(), notice.text.c_str(), L"Kestrova",
                MB_OK | (notice.warning ? MB_ICONWARNING : MB_ICONERROR));
  }
}

}  // namespace kestrova::ui
