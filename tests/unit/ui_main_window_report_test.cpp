// The main window's Report button: where it lies, and the ride page it writes (the window's limits
// and unit, the ride file's name), where the page goes and which files it never replaces
// (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "recording/store_ops.h"
#include "report/recording_page.h"
#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"
#include "win32/dialog_keys.h"
#include "win32/wide_paths.h"
#include "win32/wide_text.h"

namespace kestrova::ui {
namespace {

constexpr const char* kTestRegKey = "Software\\KestrovaUnitTests\\Report";

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class MainWindowReportTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    own_ = dir_ / L"own pages";
    std::filesystem::create_directories(own_);
    CreateForm(kTestRegKey, [this](MainWindow& form) {
      form.SetPageOpener([this](const std::wstring& page) {
        opened_.push_back(page);
        return true;
      });
      form.SetOwnPageFolder(own_.wstring());
    });
  }
  void ClickReport() { SendMessageA(C(kReportButton), BM_CLICK, 0, 0); }
  // A ride of 2000 samples that breaks the default limits, saved as `path` and loaded (as
  // `opened_as`, the same file named otherwise, where one is given).
  void LoadRide(const std::filesystem::path& path, const std::wstring& opened_as = {}) {
    auto store = std::make_unique<SampleStore>();
    store->count = 2000;
    for (std::int32_t k = 0; k <= store->count; ++k) {
      const float s = static_cast<float>(k) * 0.02f;
      store->slots[k] = Sample{k * 16, 1.0f + 3.0f * std::sin(s), 2.2f * std::cos(s / 3),
                               0.3f * std::sin(s / 2), 40.0f + 15.0f * std::sin(s / 4)};
    }
    ASSERT_TRUE(SaveRecordingFile(path, *store, Win32FileSystem()).ok);
    form_->OpenRecordingFiles({opened_as.empty() ? path.wstring() : opened_as});
    ASSERT_TRUE(notices_.empty()) << notices_.front();
  }

  std::filesystem::path own_;
  std::vector<std::wstring> opened_;
};

TEST_F(MainWindowReportTest, TheButtonLiesInTheStripsFreeCornerWithItsWholeCaptionAndTakesTab) {
  HWND button = C(kReportButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(TextOf(button), "Report");
  EXPECT_EQ(GetParent(button), C(kTopStrip));
  const RECT r = PlaceOf(button);
  SIZE extent{};
  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(button, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32A(dc, "Report", 6, &extent);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  EXPECT_LE(extent.cx + 8, r.right - r.left) << "the caption with room on both sides";
  // No other control of the strip lies under it, and it stays inside the strip.
  RECT strip{};
  GetClientRect(C(kTopStrip), &strip);
  RECT inside{};
  EXPECT_TRUE(IntersectRect(&inside, &r, &strip) && EqualRect(&inside, &r));
  for (const ControlRow& other : ControlTable()) {
    if (other.id == kReportButton || other.parent != kTopStrip || Windowless(other.kind)) continue;
    const RECT o = PlaceOf(C(other.id));
    RECT overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &r, &o)) << "overlaps control " << other.id;
  }
  // Tab reaches it from the control before it in the keyboard's order, and leaves it.
  ShowWindow(form_->hwnd(), SW_SHOW);
  EXPECT_TRUE(GetWindowLongPtrA(button, GWL_STYLE) & WS_TABSTOP);
  HWND before = GetNextDlgTabItem(form_->hwnd(), button, TRUE);
  ASSERT_NE(before, button);
  SetFocus(before);
  MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_TRUE(win32::HandleDialogKeys(tab));
  EXPECT_EQ(GetFocus(), button);
  MSG next{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_TRUE(win32::HandleDialogKeys(next));
  EXPECT_NE(GetFocus(), button);
}

TEST_F(MainWindowReportTest, ALoadedRidesPageGoesBesideItsFileWithTheWindowsLimitsAndUnit) {
  const std::filesystem::path ride = dir_ / L"monday ride.ksv";
  LoadRide(ride);
  // Limits and unit of the window's own, not the defaults.
  SetWindowTextA(C(kVerticalMaxEdit), "30");
  SetWindowTextA(C(kLateralMinEdit), "-12");
  SendMessageA(C(kKphButton), BM_CLICK, 0, 0);
  ClickReport();
  ASSERT_TRUE(notices_.empty()) << notices_.front();
  const std::filesystem::path page = dir_ / L"monday ride.html";
  ASSERT_EQ(opened_, std::vector<std::wstring>{page.wstring()});
  EXPECT_EQ(form_->LastRidePage(), page.wstring());

  PerChannel<ChannelLimits> limits = DefaultLimits();
  limits[kVertical].max = 30;
  limits[kLateral].min = -12;
  SampleStore& store = form_->state().store;
  ComputeDistance(store, false);
  const std::string expected = RecordingPageHtml(store, limits, false, "monday ride.ksv");
  EXPECT_TRUE(Contents(page) == expected) << "the page of those limits in km/h";
  EXPECT_NE(expected.find("monday ride.ksv"), std::string::npos);
}

TEST_F(MainWindowReportTest, APageOfAnothersIsNeverReplacedAndKestrovasOwnIs) {
  const std::filesystem::path ride = dir_ / L"ride.ksv";
  LoadRide(ride);
  WriteText(dir_ / L"ride.html", "<html><body>my own page about the ride</body></html>\n");
  ClickReport();
  const std::filesystem::path second = dir_ / L"ride (2).html";
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], second.wstring());
  EXPECT_EQ(Contents(dir_ / L"ride.html"),
            "<html><body>my own page about the ride</body></html>\n");
  EXPECT_TRUE(IsKestrovaRidePage(Contents(second)));

  // A page of Kestrova's is replaced by the next one, with the limits changed since.
  const std::string first_page = Contents(second);
  SetWindowTextA(C(kAccelerationMaxEdit), "9");
  ClickReport();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], second.wstring());
  EXPECT_NE(Contents(second), first_page);
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"ride (3).html"));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(MainWindowReportTest, ARideFromNoFileOrFromAFolderThatIsGoneGetsItsPageInTheOwnFolder) {
  // Samples that came from no file, as a recording leaves them.
  SampleStore& store = form_->state().store;
  for (int k = 0; k <= 3; ++k) store.slots[k] = Sample{100 * k, 1.5f, 0, 0, 20};
  store.count = 3;
  ClickReport();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (own_ / L"unsaved recording.html").wstring());
  EXPECT_NE(Contents(own_ / L"unsaved recording.html").find("Ride report: unsaved recording"),
            std::string::npos);

  const std::filesystem::path gone = dir_ / L"gone" / L"ride.ksv";
  std::filesystem::create_directories(gone.parent_path());
  LoadRide(gone);
  std::filesystem::remove_all(gone.parent_path());
  ClickReport();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], (own_ / L"ride.html").wstring());
  EXPECT_TRUE(IsKestrovaRidePage(Contents(own_ / L"ride.html")));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(MainWindowReportTest, WithNoRideTheClickSaysSoAndWritesNothing) {
  ClickReport();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("There is no ride to report yet."), std::string::npos);
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(std::filesystem::is_empty(own_));
  EXPECT_TRUE(form_->LastRidePage().empty());
}

TEST_F(MainWindowReportTest, APageThatCannotBeWrittenAnywhereIsReportedAndNothingIsLeft) {
  const std::filesystem::path gone = dir_ / L"gone" / L"ride.ksv";
  std::filesystem::create_directories(gone.parent_path());
  LoadRide(gone);
  std::filesystem::remove_all(gone.parent_path());
  form_->SetOwnPageFolder((dir_ / L"no such folder").wstring());
  ClickReport();
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].rfind("Kestrova could not write the ride's page:", 0), 0u) << notices_[0];
  EXPECT_NE(notices_[0].find("no such folder"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find("No file was changed."), std::string::npos) << notices_[0];
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"no such folder"));
}

// A ride deep in folders named in letters of no single code page, its whole path over MAX_PATH:
// its page goes beside it and reaches the browser by its short name, and a message names the
// folder as it is.
TEST_F(MainWindowReportTest, APageDeeperThanMaxPathReachesTheBrowserByItsShortName) {
  std::wstring deep = dir_.wstring();
  std::vector<std::wstring> made;  // outermost first
  while (deep.size() < 300) {
    deep +=
        L"\\\u00dcn\u00efc\u00f6d\u00e9 \u6f22\u5b57 \u0420\u0443\u0441 \u03b5\u03bb ride folder";
    ASSERT_TRUE(CreateDirectoryW(win32::LongPathForm(deep).c_str(), nullptr));
    made.push_back(deep);
  }
  const std::wstring ride = deep + L"\\\u00e9t\u00e9 ride.ksv";
  const std::wstring page = deep + L"\\\u00e9t\u00e9 ride.html";
  const std::wstring not_a_ride = deep + L"\\\u00e9t\u00e9 notes.ksv";
  made.insert(made.end(), {ride, page, not_a_ride});
  LoadRide(win32::LongPathForm(ride), ride);
  ClickReport();
  ASSERT_TRUE(notices_.empty()) << notices_.front();
  EXPECT_EQ(form_->LastRidePage(), page);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_LT(opened_[0].size(), std::size_t{MAX_PATH});
  const std::string written = Contents(win32::LongPathForm(page));
  EXPECT_GT(written.size(), 1000u);
  EXPECT_EQ(Contents(opened_[0]), written) << "the short name names the page";

  WriteText(win32::LongPathForm(not_a_ride), "no recording");
  form_->OpenRecordingFiles({not_a_ride});
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find(win32::Utf8FromWide(not_a_ride)), std::string::npos) << notices_[0];

  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    const std::wstring path = win32::LongPathForm(*it);
    if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
  }
}

}  // namespace
}  // namespace kestrova::ui
#endif
