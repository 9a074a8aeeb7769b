#pragma once
// Form1, the main window: the composition root. It creates the controls from the layout table,
// routes their events to one handler each and owns the recording state that lives as long as
// the program. Handlers are thin: read controls, call the core, write controls.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_render.h"
#include "recognition/readouts.h"
#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "storage/reg.h"
#include "storage/registry.h"
#include "ui/child_windows.h"
#include "ui/draw_btn.h"
#include "ui/ebox_list.h"
#include "ui/form_layout.h"
#include "ui/offscreen_bitmap.h"
#include "ui/win32_api.h"
#include "ui/win32_handles.h"
#include "ui/window_base.h"

namespace kestrova {
class RecordingLoop;
class RecordingPlatformWin32;
}  // namespace kestrova

namespace kestrova::ui {
class RiderRemote;
}  // namespace kestrova::ui

namespace kestrova::ui {

// The recording's module-level state, allocated once at start-up.
struct RecorderState {
  SampleStore store;
  FieldPositions fields;
  Readouts readouts;
  RunFlags flags;
};

class TForm1 final : public WindowBase, public RecordingWindow {
 public:
  static constexpr const char* kClassName = "TForm1";
  static constexpr const char* kCaption = "Kestrova";
  static constexpr UINT_PTR kTimer1 = 1;
  static constexpr UINT kTimer1IntervalMs = 10;

  TForm1();
  ~TForm1() override;

  // Creates the window and every control, then runs FormCreate. The window stays hidden until
  // the caller shows it. False when the window cannot be created.
  bool Create();

  HWND Control(int id) const;
  TColorBtn* ColorButton(int id);
  RecorderState& state() { return *state_; }
  EboxList& ebox() { return ebox_; }
  OffscreenBitmap& GraphCanvas() { return *graph_canvas_; }
  OffscreenBitmap& CaptureStripBitmap() { return *capture_strip_; }
  bool recording_running() const { return loop_running_; }
  RiderRemote* remote() { return remote_.get(); }

  // Handlers, one per event (sender: the control, or nullptr when called directly).
  void FormCreate();
  void FormClose();
  void StartClick(HWND sender);
  void StopClick(HWND sender);
  void Button1Click(HWND sender);  // Show
  void Button2Click(HWND sender);  // Save
  void Button3Click(HWND sender);  // Load
  void Button4Click(HWND sender);  // Cut End
  void BitBtn2Click(HWND sender);  // Help
  void Label1Click(HWND sender);   // the graph redraw
  void ColorBtn1Click(HWND sender);
  void Timer1Timer();
  void Image1MouseDown(UINT message, WPARAM keys, int x, int y);
  void Image1MouseMove(WPARAM keys, int x, int y);

  // RecordingWindow.
  bool OptimizeDataChecked() override;
  bool AutoBrakesChecked() override;
  bool AutoChangeCarChecked() override;
  std::int16_t LimitPosition(int index) override;
  bool SpeedInMph() override;
  void AppendListLine(std::string line) override;
  void RedrawGraph() override;

  void SetClientSize(int width, int height);
  bool Checked(int id) const;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool CreateControls();
  bool CreateControl(const ControlSpec& control);
  void LoadIndicatorPictures();
  // Graph view (form1_graph.cpp): the controls' values the redraw reads, and the view state the
  // last redraw left for the cursor readout and the navigation.
  GraphInputs ReadGraphInputs();
  GraphView graph_view_;

 public:
  const GraphView& graph_view() const { return graph_view_; }

 private:
  // Files and settings (form1_files.cpp).
 public:
  // Shows an error message to the user; MessageBoxA with an error icon unless replaced (tests
  // capture the messages instead).
  using ErrorReporter = std::function<void(const std::string& message)>;
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // Reg1, the settings component; its RegKey may be changed before Create.
  TReg& Reg1();
  const std::string& UserEmail() const { return user_email_; }
  // A change of the user's e-mail address, written to the settings at once.
  void SetUserEmail(const std::string& email);

 private:
  friend class FormSettingsControls;
  void RestoreSettingsIntoControls();  // FormCreate
  void SaveSettingsFromControls();     // FormClose
  void ReportError(const std::string& message);
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TReg> reg1_;
  std::string user_email_;  // UserEmail
  ErrorReporter report_error_;
  void RunHandler(Handler handler, HWND sender);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  void OnHScroll(LPARAM lparam);
  LRESULT OnDrawItem(const DRAWITEMSTRUCT& item);
  LRESULT OnCtlColor(HDC dc);
  void OnClose();
  void OnDestroy();

  std::unique_ptr<RecorderState> state_;
  UniqueFont font_;
  std::vector<HWND> controls_;  // by id - kImage4
  std::vector<std::unique_ptr<WindowBase>> own_children_;
  std::array<TColorBtn, 9> color_buttons_;  // ColorBtn1..ColorBtn9
  ImageWindow* image1_ = nullptr;
  ImageWindow* image4_ = nullptr;                   // hidden: shows the capture strip
  std::array<ImageWindow*, 3> indicator_images_{};  // Image2, Image3, Image6
  EboxList ebox_;
  std::unique_ptr<OffscreenBitmap> graph_canvas_;
  std::unique_ptr<OffscreenBitmap> capture_strip_;
  struct IndicatorPicture {
    UniqueBitmap bitmap;
    UniqueMemoryDc dc;
    HGDIOBJ original = nullptr;
  };
  std::array<IndicatorPicture, 3> indicators_;  // REC, PAUSE, CARS
  std::unique_ptr<RecordingPlatformWin32> platform_;
  std::unique_ptr<RecordingLoop> loop_;
  std::unique_ptr<RiderRemote> remote_;            // hot keys, serial remote, snapshots
  std::array<int, 3> track_positions_{};           // last positions seen, to raise changes only
  std::array<std::int16_t, 6> limit_positions_{};  // last readable up-down positions
  COLORREF custom_colours_[16] = {};               // the colour dialog's custom colours
  bool events_enabled_ = false;
  bool loop_running_ = false;
  bool close_requested_ = false;
  bool destroying_ = false;  // the destructor is taking the window down
};

}  // namespace kestrova::ui
