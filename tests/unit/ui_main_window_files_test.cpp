// The main window's settings through the real registry (restored into the controls at start-up with
// the events a user change raises, written at close, errors in the error box) and its Save and Load
// buttons through the system's file dialogs (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/recording_file_win32.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"
// clang-format off
#include <dlgs.h>  // the file dialogs' control ids, after <windows.h>
// clang-format on

namespace kestrova::ui {
namespace {

// A base key of the tests' own, so that the user's settings stay as they are.
constexpr const char* kTestRegKey = "Software\\KestrovaUnitTests\\Files";
constexpr const char* kSettingsPath = "Software\\KestrovaUnitTests\\Files\\Tarnwick\\Kestrova";

void PutValue(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

void PutText(const char* name, const std::string& text) {
  PutValue(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

struct StoredValue {
  DWORD type = REG_NONE;
  std::string text;
  bool present = false;
};

StoredValue Stored(const char* name) {
  StoredValue value;
  char data[256] = {};
  DWORD size = sizeof data - 1;
  value.present = RegGetValueA(HKEY_CURRENT_USER, kSettingsPath, name, RRF_RT_ANY, &value.type,
                               data, &size) == ERROR_SUCCESS;
  value.text = data;
  return value;
}

DWORD ValueCount() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD count = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return count;
}

bool SettingsKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

class MainWindowFilesTest : public MainWindowFixture {
 protected:
  // The window over the test's settings key in the registry, where the test reads them.
  void CreateForm(const std::string& base_key = kTestRegKey) {
    MainWindowFixture::CreateForm(base_key);
  }
  int TrackBarPos(int id) { return static_cast<int>(SendMessageA(C(id), TBM_GETPOS, 0, 0)); }
  int UpDownPos(int id) { return static_cast<int>(SendMessageA(C(id), UDM_GETPOS32, 0, 0)); }
  COLORREF ColorOf(int id) { return form_->ColorButton(id)->Color(); }

  // The initial states of the window as laid out.
  void ExpectInitialStates() {
    const COLORREF colours[] = {128,   8421376,  32896,    255,     65280,
                                65535, 10485760, 16777215, 12632256};
    const int colour_ids[] = {
        kVerticalColorButton,      kLateralColorButton,      kAccelerationColorButton,
        kVerticalLimitColorButton, kLateralLimitColorButton, kAccelerationLimitColorButton,
        kSpeedColorButton,         kBackgroundColorButton,   kGridLinesColorButton};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ColorOf(colour_ids[i]), colours[i]) << "Color" << i + 1;
    const int limits[] = {49, -20, 19, -19, 20, -20};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(UpDownPos(kVerticalMaxUpDown + 2 * i), limits[i]) << i + 1;
    EXPECT_EQ(TrackBarPos(kTimeScaleBar), 150);
    EXPECT_EQ(TrackBarPos(kTimePositionBar), 0);
    EXPECT_EQ(TrackBarPos(kYPositionBar), 320);
    const int boxes[] = {kShowVerticalBox, kShowLateralBox, kShowAccelerationBox, kOptimizeDataBox,
                         kAutoBrakesBox,   kShowSpeedBox,   kAutoChangeCarBox};
    const bool ticked[] = {true, true, false, false, false, false, false};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(form_->Checked(boxes[i]), ticked[i]) << "Check" << i + 1;
  }
};

TEST_F(MainWindowFilesTest, FirstStartShowsInitialStatesAndTheCloseWritesTheTwentyFiveValues) {
  CreateForm();
  ExpectInitialStates();
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(GraphNeverDrawn(form_->GraphCanvas()));  // nothing restored, so nothing redrawn
  EXPECT_FALSE(SettingsKeyExists());                   // start-up writes nothing

  SendMessageA(form_->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(ValueCount(), 25u);
  const struct {
    const char* name;
    const char* text;
  } expected[] = {{"Color1", "128"},    {"Color8", "16777215"}, {"Position1", "49"},
                  {"Position2", "-20"}, {"TrackBar1", "150"},   {"TrackBar3", "320"},
                  {"Check1", "1"},      {"Check3", "0"},        {"Check7", "0"}};
  for (const auto& e : expected) {
    const StoredValue value = Stored(e.name);
    EXPECT_EQ(value.type, DWORD(REG_SZ)) << e.name;
    EXPECT_EQ(value.text, e.text) << e.name;
  }
  EXPECT_FALSE(Stored("Email").present);  // the address is written when it changes, not here
}

TEST_F(MainWindowFilesTest, StoredValuesReachTheControlsWithinTheirRangesAndRaiseTheRedraw) {
  PutText("Email", "rider@example.org");
  PutText("Color1", "255");
  PutText("Color2", "abc");  // no number: the control keeps its colour
  PutText("Color3", "");
  PutText("Position1", "30");
  PutText("Position2", "-500");  // the up-down's range ends at -100
  PutText("TrackBar1", "10");
  PutText("TrackBar2", "900");  // the maximum is 100 until the first redraw with samples
  PutText("TrackBar3", "900");  // 500 at most
  PutText("Check1", "2");       // not 0: ticked
  PutText("Check2", "0");
  PutText("Check4", "1");
  PutValue("Check5", REG_EXPAND_SZ, "1", 2);
  CreateForm();
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(form_->UserEmail(), "rider@example.org");
  EXPECT_EQ(TextOf(C(kUserEmailEdit)), "rider@example.org");
  EXPECT_EQ(ColorOf(kVerticalColorButton), COLORREF(255));
  EXPECT_EQ(ColorOf(kLateralColorButton), COLORREF(8421376));
  EXPECT_EQ(ColorOf(kAccelerationColorButton), COLORREF(32896));
  EXPECT_EQ(UpDownPos(kVerticalMaxUpDown), 30);
  EXPECT_EQ(TextOf(C(kVerticalMaxEdit)), "30");
  EXPECT_EQ(UpDownPos(kVerticalMinUpDown), -100);
  EXPECT_EQ(form_->LimitsOf(kVertical).min, -100);
  EXPECT_EQ(TrackBarPos(kTimeScaleBar), 10);
  // Within the range the bar has then: 0 .. 100 at start-up, less once a redraw has set it to
  // the count of samples.
  const auto track_bar2_max =
      static_cast<int>(SendMessageA(C(kTimePositionBar), TBM_GETRANGEMAX, 0, 0));
  EXPECT_EQ(TrackBarPos(kTimePositionBar), std::min(100, track_bar2_max));
  EXPECT_EQ(TrackBarPos(kYPositionBar), 500);
  EXPECT_TRUE(form_->Checked(kShowVerticalBox));
  EXPECT_FALSE(form_->Checked(kShowLateralBox));
  EXPECT_TRUE(form_->Checked(kOptimizeDataBox));
  EXPECT_TRUE(form_->Checked(kAutoBrakesBox));
  EXPECT_FALSE(GraphNeverDrawn(form_->GraphCanvas()));  // the restored sliders redrew it
  // The restored address counts as a change and is written back as it was.
  EXPECT_EQ(Stored("Email").text, "rider@example.org");
  EXPECT_EQ(Stored("Email").type, DWORD(REG_SZ));
}

TEST_F(MainWindowFilesTest, RestoredEventsFollowOnlyTheControlsThatRedraw) {
  struct Case {
    const char* name;
    const char* text;
    bool redraws;
  } cases[] = {
      {"Color4", "0", false},    {"Check4", "1", false},   {"Check5", "1", false},
      {"Check7", "1", false},    {"Check3", "1", true},    {"Check6", "1", true},
      {"Position6", "-3", true}, {"TrackBar2", "5", true}, {"TrackBar1", "150", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestBase);
    PutText(c.name, c.text);
    CreateForm();
    EXPECT_EQ(!GraphNeverDrawn(form_->GraphCanvas()), c.redraws);
    form_.reset();
  }
}

TEST_F(MainWindowFilesTest, AValueOfAnotherTypeStopsTheRestoreWithItsMessage) {
  PutText("Email", "first@example.org");  // before the failing value: restored
  const DWORD five = 5;
  PutValue("Color1", REG_DWORD, &five, sizeof five);
  PutText("Color2", "255");
  PutText("TrackBar3", "10");
  PutText("Check3", "1");
  CreateForm();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], "Invalid data type for 'Color1'");
  EXPECT_EQ(form_->UserEmail(), "first@example.org");
  ExpectInitialStates();
  EXPECT_TRUE(GraphNeverDrawn(form_->GraphCanvas()));
}

TEST_F(MainWindowFilesTest, AFailedSaveAtCloseShowsItsMessageAndTheWindowStillCloses) {
  // No key can have a name this long, so the section cannot be created.
  CreateForm(std::string("Software\\") + std::string(300, 'k'));
  EXPECT_TRUE(notices_.empty());  // a read that cannot open its key gives the default
  HWND window = form_->hwnd();
  SendMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], "Failed to create key Tarnwick\\Kestrova");
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindowFilesTest, ChangedAddressIsWrittenAtOnceAndClearingItWritesEmptyText) {
  CreateForm();
  form_->SetUserEmail("new@example.org");
  EXPECT_EQ(Stored("Email").text, "new@example.org");
  // Every change of the help panel's edit is a change of the address.
  SetWindowTextA(C(kUserEmailEdit), "typed@example.org");
  EXPECT_EQ(form_->UserEmail(), "typed@example.org");
  EXPECT_EQ(Stored("Email").text, "typed@example.org");
  form_->SetUserEmail("");
  const StoredValue cleared = Stored("Email");
  EXPECT_TRUE(cleared.present);
  EXPECT_EQ(cleared.text, "");
  EXPECT_TRUE(notices_.empty());
}

// Answers the next file dialog with this title by typing `name` into its file name box and
// pressing its OK button, from a timer that the dialog's own message loop runs.
struct DialogAnswer {
  std::string title;
  std::wstring name;
  bool answered = false;
  std::string filter_shown;
};
DialogAnswer* g_answer = nullptr;

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindWindowA("#32770", g_answer->title.c_str());
  if (dialog == nullptr) return;
  KillTimer(nullptr, id);
  // The file name box: a combo box in the Windows dialog, an edit in Wine's.
  for (int box : {cmb13, edt1}) {
    if (HWND control = GetDlgItem(dialog, box)) SetWindowTextW(control, g_answer->name.c_str());
  }
  char filter[64] = {};
  if (HWND types = GetDlgItem(dialog, cmb1)) {
    SendMessageA(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter));
  }
  g_answer->filter_shown = filter;
  g_answer->answered = true;
  SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

class MainWindowFileButtonsTest : public MainWindowFilesTest {
 protected:
  void SetUp() override {
    MainWindowFilesTest::SetUp();
    CreateForm();
  }
  // Clicks the button and answers its dialog with `name`.
  void ClickAndAnswer(int button, const char* title, const std::wstring& name) {
    dialog_ = DialogAnswer{};
    dialog_.title = title;
    dialog_.name = name;
    g_answer = &dialog_;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &AnswerFileDialog);
    SendMessageA(C(button), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);  // in case no dialog came
    g_answer = nullptr;
    ASSERT_TRUE(dialog_.answered) << title;
  }
  DialogAnswer dialog_;
};

TEST_F(MainWindowFileButtonsTest, SaveAppendsTheExtensionAndLoadBringsTheRecordingBack) {
  SampleStore& store = form_->state().store;
  // Three samples at 0, 100 and 300 ms with speeds 30, 60 and 0, the pending slot at 400 ms.
  const Sample samples[] = {
      {0, 1, 0, 0, 30}, {100, 2, 0, 0, 60}, {300, 3, 0, 0, 0}, {400, 4, 0, 0, 0}};
  for (int k = 0; k < 4; ++k) store.slots[k] = samples[k];
  store.count = 3;
  ClickAndAnswer(kSaveButton, "Save ZIveva File", (dir_ / L"ride").wstring());
  EXPECT_EQ(dialog_.filter_shown, "ZIveva Files");
  const auto saved = dir_ / L"ride.ksv";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), kRecordingFileBytes);

  // Something else in the store, then the file again: with mph the distances are in feet.
  store.count = 0;
  store.slots[1].time = 999;
  MarkGraphUndrawn(form_->GraphCanvas());
  ClickAndAnswer(kLoadButton, "Load ZIveva File", saved.wstring());
  EXPECT_EQ(store.count, 3);
  EXPECT_EQ(store.slots[1].time, 100);
  EXPECT_TRUE(GraphRedrawnSinceMark(form_->GraphCanvas()));
  EXPECT_EQ(SendMessageA(C(kTimePositionBar), TBM_GETRANGEMAX, 0, 0), 3);  // the new count
  const float feet[] = {0.0f, 4.4f, 22.0f, 22.0f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(store.distance[k], feet[k]) << k;

  // With kph selected the same file gives metres.
  SendMessageA(C(kKphButton), BM_CLICK, 0, 0);
  ClickAndAnswer(kLoadButton, "Load ZIveva File", saved.wstring());
  const float metres[] = {0.0f, 5.0f / 6.0f, 25.0f / 6.0f, 25.0f / 6.0f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(store.distance[k], metres[k]) << k;
}

// Writes `count` and then `records` whole records of zeros.
void WriteRecordingFile(const std::filesystem::path& path, std::int32_t count, int records) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  fwrite(&count, sizeof count, 1, f);
  const char record[20] = {};
  for (int i = 0; i < records; ++i) fwrite(record, sizeof record, 1, f);
  fclose(f);
}

TEST_F(MainWindowFileButtonsTest, LoadOfAFileThatIsNoRecordingKeepsTheStoreAndSaysWhy) {
  SampleStore& store = form_->state().store;
  store.count = 2;
  store.slots[1] = Sample{50, 1, 1, 1, 36};
  const auto bad = dir_ / L"bad.ksv";
  WriteRecordingFile(bad, -3, 0);
  ClickAndAnswer(kLoadButton, "Load ZIveva File", bad.wstring());
  EXPECT_EQ(store.count, 2);
  EXPECT_EQ(store.slots[1].time, 50);
  EXPECT_FALSE(GraphNeverDrawn(form_->GraphCanvas()));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("bad.ksv"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find("sample count -3 lies outside"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find("unchanged"), std::string::npos) << notices_[0];

  ClickAndAnswer(kLoadButton, "Load ZIveva File", (dir_ / L"absent.ksv").wstring());
  EXPECT_EQ(store.count, 2);
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_NE(notices_[1].find("absent.ksv"), std::string::npos) << notices_[1];
}

TEST_F(MainWindowFileButtonsTest, LoadOfAShortFileWarnsAndItsMissingSamplesReadAsZero) {
  SampleStore& store = form_->state().store;
  for (int k = 0; k < 8; ++k) store.slots[k] = Sample{100 * k, 9, 9, 9, 90};  // an earlier ride
  store.count = 7;
  const auto short_file = dir_ / L"short.ksv";
  WriteRecordingFile(short_file, 5, 2);
  ClickAndAnswer(kLoadButton, "Load ZIveva File", short_file.wstring());
  EXPECT_EQ(store.count, 5);
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(store.slots[k].vertical, 0.0f) << k;
  EXPECT_EQ(store.slots[6].vertical, 9.0f);  // beyond the recording: as before
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("short.ksv"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find("holds only 2 of the 5 samples"), std::string::npos) << notices_[0];
}

}  // namespace
}  // namespace kestrova::ui
#endif
