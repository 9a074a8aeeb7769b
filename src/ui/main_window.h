#pragma once
// The main window: the composition root. It has its controls built from the control table,
// routes their events to one handler each and owns the recording state that lives as long as
// the program. Handlers are thin: read controls, call the core, write controls.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_render.h"
#include "recognition/readouts.h"
#include "recording/hot_key_watch_win32.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "storage/registry.h"
#include "storage/settings_store.h"
#include "text/kept_names.h"
#include "ui/child_windows.h"
#include "ui/control_builder.h"
#include "ui/control_table.h"
#include "ui/flat_button.h"
#include "ui/side_list.h"
#include "win32/notice.h"
#include "win32/offscreen_bitmap.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"
#include "win32/window_base.h"

namespace kestrova {
class RecordingLoop;
class RecordingPlatformWin32;
class KeptRidePlatformWin32;
class RideKeeper;
class LiveStream;
class UdpSenderWin32;
}  // namespace kestrova

namespace kestrova::ui {

class RiderRemote;
class LivePanel;
struct WrittenPage;

// The recording's module-level state, allocated once at start-up.
struct RecorderState {
  SampleStore store;
  FieldPositions fields;
  Readouts readouts;
  RunFlags flags;
};

class MainWindow final : public win32::WindowBase, public RecordingWindow {
 public:
  static constexpr const char* kClassName = kMainWindowClass;
  static constexpr const char* kCaption = kMainWindowTitle;
  // The hot keys are polled every kPollIntervalMs while Ctrl and Alt are held, at the request
  // of a watching thread, or from a window timer where no thread can be had.
  static constexpr UINT_PTR kPollTimer = 1;
  static constexpr UINT kPollIntervalMs = 10;
  static constexpr UINT kHotKeyPollMessage = WM_APP + 1;
  // Posted at start-up: the rides that were being recorded when Kestrova last ended are offered.
  static constexpr UINT kLeftRidesMessage = WM_APP + 2;

  // Shows a message (UTF-8) to the user; a box (win32::Notice) unless replaced (tests capture the
  // messages instead).
  using ErrorReporter = std::function<void(const std::string& message)>;
  // Asks the user a yes-or-no question (UTF-8); a message box unless replaced.
  using UserQuestion = std::function<bool(const std::string& question)>;
  // Opens a written ride page; false when no program took it. ShellExecuteW's "open" unless
  // replaced (tests note the page instead).
  using PageOpener = std::function<bool(const std::wstring& page)>;
  // The recordings Compare takes, whole paths; none when the user cancelled.
  using RidesChooser = std::function<std::vector<std::wstring>()>;

  MainWindow();
  ~MainWindow() override;

  // Creates the window and every control, then runs OnCreated. The window stays hidden until
  // the caller shows it. False when the window cannot be created.
  bool Create();

  HWND Control(int id) const;
  // The typed control of `id` when it is of kind T, else one of no window (ControlBuilder).
  template <typename T>
  T& ControlOf(int id) const {
    return builder_.Typed<T>(id);
  }
  ColorButtonControl* ColorButton(int id) const;
  RecorderState& state() { return *state_; }
  SideList& side_list() { return side_list_; }
  win32::OffscreenBitmap& GraphCanvas() { return *graph_canvas_; }
  win32::OffscreenBitmap& CaptureStripBitmap() { return *capture_strip_; }
  RiderRemote* remote() { return remote_.get(); }
  // The view state the last redraw left for the cursor readout and the navigation.
  const GraphView& graph_view() const { return graph_view_; }

  // Handlers, one per event of the control table; they also run when called directly.
  void OnCreated();  // the window and its controls exist: bitmaps, recording, settings
  void OnClosing();  // the settings are written back
  void StartRecording();
  void StopRecording();
  void ShowListing();
  void SaveRecording();
  void LoadRecording();
  // Loads the first of `files` as Load loads a file, the same messages included, and says which
  // others were left (the files of the command line or of a drop).
  void OpenRecordingFiles(const std::vector<std::wstring>& files);
  void CutEnd();
  // Report: writes the ride page of the store's ride with the window's limits and unit and opens
  // it in the default browser (main_window_report.cpp).
  void OpenRidePage();
  // Live and Ctrl+Alt+L: opens the live panel without taking the foreground, or hides it
  // (main_window_live.cpp).
  void ToggleLivePanel();
  LivePanel* live_panel() { return live_panel_.get(); }
  LiveStream* live_stream() { return live_stream_.get(); }
  // Compare: asks for recordings (several allowed) and writes, into the folder of pages of
  // Kestrova's own, the page of the store's ride (if any) and those, lined up as
  // `kestrova-cli report` lines them up, and opens it as Report does (main_window_report.cpp).
  void CompareRides();
  void ShowHelp();
  void HideHelp();
  template <int page>
  void ShowHelpPage() {  // the page's button: "1" .. "4"
    ShowHelpPageNamed(std::to_string(page));
  }
  void ShowHelpPageNamed(const std::string& page);
  void OpenContactLink();
  void OnUserEmailEdited();  // the edit's text is the user's address from now on
  void PollHotKeys();
  void OnGraphMouseDown(UINT message, WPARAM keys, int x, int y);
  void OnGraphMouseMove(WPARAM keys, int x, int y);

  // RecordingWindow.
  bool OptimizeDataChecked() override;
  bool AutoBrakesChecked() override;
  bool AutoChangeCarChecked() override;
  ChannelLimits LimitsOf(Channel channel) override;  // the up-downs of kChannelControls
  bool SpeedInMph() override;
  void AppendListLine(std::string line) override;
  void RedrawGraph() override;  // the whole graph from scratch, captions and slider range

  void SetClientSize(int width, int height);
  bool Checked(int id) const;
  // An up-down's position; text in its edit that is no number leaves the last readable one.
  std::int16_t UpDownPosition(int id);

  // Files and settings (main_window_files.cpp).
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // The settings in the registry; the base key may be changed before Create.
  SettingsStore& Settings();
  // The registry the settings live in: the system's unless another is given before the settings
  // are first used (tests give one of their own, so that they never see the user's settings).
  void UseRegistry(std::unique_ptr<Registry> registry) { registry_ = std::move(registry); }
  const std::string& UserEmail() const { return user_email_; }
  // The whole path of the file the ride in the store came from (loaded or saved last); empty for
  // a ride recorded and not saved.
  const std::wstring& RideFile() const { return ride_file_; }
  // The whole path of the ride page Report wrote last; empty before the first.
  const std::wstring& LastRidePage() const { return last_page_; }
  void SetPageOpener(PageOpener opener) { open_page_ = std::move(opener); }
  // What Compare asks for its recordings instead of the Load dialog (tests); none: the dialog.
  void SetRidesChooser(RidesChooser chooser) { choose_rides_ = std::move(chooser); }
  // The folder of pages of Kestrova's own; empty (the default) for the one in the user's local
  // application data.
  void SetOwnPageFolder(std::wstring folder) { own_page_folder_ = std::move(folder); }
  // A change of the user's e-mail address, written to the settings at once.
  void SetUserEmail(const std::string& email);

  // Kept rides (main_window_kept_rides.cpp). The folder may be changed before Create (tests);
  // by default it is the user's KeptRidesFolder().
  void SetKeptRidesFolder(std::filesystem::path folder);
  void SetUserQuestion(UserQuestion ask) { ask_user_ = std::move(ask); }
  RideKeeper* ride_keeper() { return ride_keeper_.get(); }
  // The rides left by a Kestrova that ended while it recorded become kept rides, each offered
  // to be loaded; run once the window is shown, never while a recording runs.
  void OfferLeftRides();

 private:
  friend class WindowSettingsControls;

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // The controls of the program's own classes, for the builder.
  HWND CreateOwnControl(const ControlRow& control, HWND parent);
  void LoadIndicatorPictures();
  // Help panel (main_window_help.cpp): its windowless title, and its fonts and glyph.
  void PaintHelpPanel(HDC dc);
  void CreateHelpFonts();
  // Graph view (main_window_graph.cpp): the controls' values the redraw reads.
  GraphInputs ReadGraphInputs();
  // Settings (window_settings.cpp).
  void RestoreSettingsIntoControls();  // OnCreated
  void SaveSettingsFromControls();     // OnClosing
  void ReportError(const std::string& message);
  void StartLive();            // OnCreated: the stream as the settings keep it, the panel closed
  void StartKeepingRides();    // OnCreated
  void KeepUnsavedRide();      // before the store's ride is replaced or the window closes
  void ReportKeptRideFault();  // one message when a ride was not kept
  bool AskUser(const std::string& question);
  // A notice of `kind` in a box, or to the error reporter.
  void ShowNotice(const std::string& text, win32::NoticeKind kind);
  // Remembers a page written by Report or Compare and opens it in the browser; a message says
  // where it is when no program opened it, and why when it was not written.
  void OpenWrittenPage(const WrittenPage& page);
  void OnDropFiles(HDROP drop);
  // Runs the handler of the control's row: the control's event, raised by the user or by the
  // program where Windows reports none.
  void RaiseEventOf(int id);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  void OnHScroll(LPARAM lparam);
  LRESULT OnDrawItem(const DRAWITEMSTRUCT& item);
  LRESULT OnCtlColor(HDC dc);
  void OnClose();
  void OnDestroy();
  void FocusControl();

  // Members go in the opposite order: the settings last, after the controls and the recording.
  GraphView graph_view_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<SettingsStore> settings_;
  std::string user_email_;
  std::wstring ride_file_;
  std::wstring last_page_;
  std::wstring own_page_folder_;
  PageOpener open_page_;
  RidesChooser choose_rides_;
  ErrorReporter report_error_;
  UserQuestion ask_user_;
  std::unique_ptr<RecorderState> state_;
  ControlBuilder builder_;
  std::vector<std::unique_ptr<win32::WindowBase>> own_children_;
  std::map<int, std::unique_ptr<ColorButtonControl>> color_buttons_;  // by control id
  std::map<int, ImageWindow*> images_;                                // by control id
  DrawnButton contact_button_;
  win32::UniqueFont title_font_;    // the help panel's title
  win32::UniqueFont contact_font_;  // the contact button's caption
  win32::UniqueBitmap ok_glyph_;
  ImageWindow* graph_image_ = nullptr;
  SideList side_list_;
  std::unique_ptr<win32::OffscreenBitmap> graph_canvas_;
  std::unique_ptr<win32::OffscreenBitmap> capture_strip_;
  std::array<std::unique_ptr<win32::OffscreenBitmap>, 3> indicators_;  // as kIndicatorPictures
  std::unique_ptr<RecordingPlatformWin32> platform_;
  std::unique_ptr<RecordingLoop> loop_;
  std::filesystem::path kept_rides_folder_;
  std::unique_ptr<KeptRidePlatformWin32> kept_ride_platform_;
  std::unique_ptr<RideKeeper> ride_keeper_;      // the loop's journal
  std::unique_ptr<RiderRemote> remote_;          // hot keys, serial remote, snapshots
  std::unique_ptr<UdpSenderWin32> live_sender_;  // the live stream's socket
  std::unique_ptr<LiveStream> live_stream_;      // gets every stored sample from the loop
  std::unique_ptr<LivePanel> live_panel_;        // reads the store and the flags
  std::unique_ptr<HotKeyWatch> hot_key_watch_;   // asks for the hot-key polls
  std::map<int, std::int16_t> limit_positions_;  // by id: last readable up-down positions
  COLORREF custom_colours_[16] = {};             // the colour dialog's custom colours
  HWND last_focus_ = nullptr;  // the control that had the focus when the window was left
  bool events_enabled_ = false;
  bool loop_running_ = false;
  bool close_requested_ = false;
  bool destroying_ = false;          // the destructor is taking the window down
  bool left_rides_pending_ = false;  // offered once the recording running at start-up ends
};

}  // namespace kestrova::ui
