// The main window's handlers that keep recordings: Save, Load, the files the shell hands the
// window (its command line, a drop), and the error box.
#include "recording/store_ops.h"
#include "storage/kept_ride_files_win32.h"
#include "storage/kept_rides.h"
#include "ui/main_window.h"
#include "ui/opened_files.h"
#include "ui/recording_file_dialogs.h"
#include "win32/notice.h"
#include "win32/system_reason.h"
#include "win32/wide_paths.h"

namespace kestrova::ui {

void MainWindow::ReportError(const std::string& message) {
  ShowNotice(message, win32::NoticeKind::kError);
}

void MainWindow::ShowNotice(const std::string& text, win32::NoticeKind kind) {
  if (report_error_) {
    report_error_(text);
  } else {
    win32::Notice(hwnd(), text, kind);
  }
}

void MainWindow::SaveRecording() {
  // A failed save shows its own error box; the earlier file stays as it was. The ride is now
  // the saved file's: its page goes beside it, and it needs no kept copy.
  std::wstring saved = SaveRecordingCommand(hwnd(), state_->store);
  if (saved.empty()) return;
  ride_file_ = win32::FullPath(saved);
  if (ride_keeper_) ride_keeper_->StoreSaved(ride_file_);
}

void MainWindow::LoadRecording() {
  // Only a cancelled dialog does nothing. With no ride shown, the dialog starts among the kept
  // rides.
  const bool empty = state_->store.count == 0;
  const std::wstring first_folder =
      empty && kept_ride_platform_ &&
              !ListKeptRides(*kept_ride_platform_, kept_rides_folder_).empty()
          ? kept_rides_folder_.wstring()
          : L"";
  const std::wstring path = AskForRecordingToLoad(hwnd(), first_folder);
  if (!path.empty()) OpenRecordingFiles({path});
}

void MainWindow::OpenRecordingFiles(const std::vector<std::wstring>& files) {
  if (files.empty()) return;
  // The ride shown is kept first, if it is unsaved. A file that cannot be read leaves the store
  // as it was, and the distances and the graph follow all the same.
  KeepUnsavedRide();
  ReportKeptRideFault();
  LoadNotice notice;
  if (LoadRecordingFromPath(files.front(), state_->store, notice)) {
    ride_file_ = win32::FullPath(files.front());
    samples_held_ = notice.samples_held;
    short_file_note_ = notice.page_note;
    // A kept ride loaded is still a kept ride: a save moves it out of the kept rides.
    if (ride_keeper_) {
      ride_keeper_->StoreReplaced(ride_keeper_->IsKeptRide(ride_file_)
                                      ? std::filesystem::path(ride_file_)
                                      : std::filesystem::path());
    }
  }
  ComputeDistance(state_->store, SpeedInMph());
  RedrawGraph();
  std::wstring text = notice.text;
  const std::wstring left = LeftFilesNotice(files);
  if (!left.empty()) text += (text.empty() ? L"" : L"\n\n") + left;
  if (text.empty()) return;
  using win32::NoticeKind;
  const NoticeKind kind = !notice.text.empty() && !notice.warning ? NoticeKind::kError
                          : notice.warning                        ? NoticeKind::kWarning
                                                                  : NoticeKind::kInformation;
  ShowNotice(win32::Utf8FromWide(text), kind);
}

void MainWindow::OnDropFiles(HDROP drop) {
  const std::vector<std::wstring> files = DroppedFiles(drop);
  // A recording takes no files (the window refuses drops while it runs): loading one would
  // replace the ride being recorded, and a box would hold the recording.
  if (loop_running_) return;
  SetForegroundWindow(hwnd());  // the notices come up in front of the window the file came from
  OpenRecordingFiles(files);
}

}  // namespace kestrova::ui
