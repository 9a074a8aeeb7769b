// The main window's Report and Compare: the ride page of the ride in the store, written where the
// ride's file is (or in Kestrova's own folder), and the page of rides compared, in Kestrova's own
// folder; each opened in the default browser.
#include <memory>

#include "recording/store_ops.h"
#include "report/recording_page.h"
#include "ui/main_window.h"
#include "ui/recording_file_dialogs.h"
#include "ui/ride_page_file.h"
#include "win32/notice.h"
#include "win32/wide_paths.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

void MainWindow::OpenRidePage() {
  // The button is disabled while a recording runs: writing a page would hold the recording.
  if (loop_running_) return;
  SampleStore& store = state_->store;
  if (store.count <= 0) {
    ShowNotice(
        "There is no ride to report yet.\n\nRecord one with Start and Stop, or open a "
        "recording with Load.",
        win32::NoticeKind::kInformation);
    return;
  }
  PerChannel<ChannelLimits> limits{};
  for (const Channel channel : kAllChannels) limits[channel] = LimitsOf(channel);
  const bool mph = SpeedInMph();
  ComputeDistance(store, mph);  // in the unit chosen now, as Stop and Load compute it
  const std::string html =
      RecordingPageHtml(store, limits, mph, win32::Utf8FromWide(win32::FileNameOf(ride_file_)));
  OpenWrittenPage(WriteRidePageFile(html, ride_file_, win32::WideFromUtf8(kUnsavedRecordingName),
                                    own_page_folder_));
}

void MainWindow::CompareRides() {
  // Disabled while a recording runs, as Report is.
  if (loop_running_) return;
  const std::vector<std::wstring> files =
      choose_rides_ ? choose_rides_() : AskForRecordingsToCompare(hwnd());
  if (files.empty()) return;
  PerChannel<ChannelLimits> limits{};
  for (const Channel channel : kAllChannels) limits[channel] = LimitsOf(channel);
  const bool mph = SpeedInMph();
  std::vector<ComparedRide> rides;
  rides.reserve(files.size() + 1);
  SampleStore& shown = state_->store;
  if (shown.count > 0) {
    ComputeDistance(shown, mph);
    rides.push_back({&shown, win32::Utf8FromWide(win32::FileNameOf(ride_file_)), ""});
  }
  // The stores' memory comes only as their samples fill it.
  std::vector<std::unique_ptr<SampleStore>> chosen;
  chosen.reserve(files.size());
  for (const std::wstring& file : files) {
    chosen.push_back(std::make_unique<SampleStore>());
    LoadNotice notice;
    if (!LoadRecordingFromPath(file, *chosen.back(), notice)) {
      ShowNotice(win32::Utf8FromWide(notice.text) + "\nNo page was written.",
                 win32::NoticeKind::kError);
      return;
    }
    ComputeDistance(*chosen.back(), mph);
    rides.push_back(
        {chosen.back().get(), win32::Utf8FromWide(win32::FileNameOf(file)), notice.page_note});
  }
  std::vector<std::string> names;
  names.reserve(rides.size());
  for (const ComparedRide& ride : rides) names.push_back(ride.file_name);
  const std::string html = ComparedRidesPageHtml(rides, limits, mph);
  // Never beside a ride's file, where a single ride's page goes.
  OpenWrittenPage(
      WriteRidePageFile(html, L"", win32::WideFromUtf8(ComparedPageName(names)), own_page_folder_));
}

void MainWindow::OpenWrittenPage(const WrittenPage& page) {
  if (page.path.empty()) {
    ShowNotice(win32::Utf8FromWide(page.error), win32::NoticeKind::kError);
    return;
  }
  last_page_ = page.path;
  // A page deeper than MAX_PATH goes to the browser by its short name, or not at all.
  const std::wstring handed_over = win32::ShellPathForm(page.path);
  bool opened = false;
  if (!handed_over.empty() && open_page_) {
    opened = open_page_(handed_over);
  } else if (!handed_over.empty()) {
    // The window's thread is in a COM apartment (WinMain), as the shell's handlers may need.
    opened = reinterpret_cast<INT_PTR>(ShellExecuteW(hwnd(), L"open", handed_over.c_str(), nullptr,
                                                     nullptr, SW_SHOWNORMAL)) > 32;
  }
  if (!opened) {
    ShowNotice("The ride's page is written:\n" + win32::Utf8FromWide(page.path) +
                   "\n\nbut no program opened it; open it in your web browser.",
               win32::NoticeKind::kWarning);
  }
}

}  // namespace kestrova::ui
