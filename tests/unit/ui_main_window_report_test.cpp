// The main window's Report and Compare buttons: where they lie, and the ride pages they write (the
// window's limits and unit, the ride files' names), where the pages go and which files they never
// replace (Windows build only).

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

// Lies below the fixture's kTestBase, so the removals in SetUp and TearDown take along whatever
// the window stores here. A key outside that branch would carry settings from one test into the
// next and outlive the run.
constexpr const char* kTestRegKey = "Software\\KestrovaUnitTests\\Report";

// Reads in binary, so pages compare byte for byte. A file that cannot be opened gives an empty
// string, not a failure: two unreadable files compare equal.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the window can read the whole
// file straight after.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Makes the window with a page opener that records the page in opened_ instead of starting a
// browser. A test loads or fills the store, changes limits or unit, clicks, and then looks at
// opened_, notices_ and the folders.
class MainWindowReportTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    own_ = dir_ / L"own pages";
    std::filesystem::create_directories(own_);
    // The lambdas hold `this`; that holds good because the fixture's TearDown destroys the window
    // while own_ and opened_ still exist.
    CreateForm(kTestRegKey, [this](MainWindow& form) {
      form.SetPageOpener([this](const std::wstring& page) {
        opened_.push_back(page);
        return true;
      });
      form.SetOwnPageFolder(own_.wstring());
    });
  }
  // SendMessage returns only when the click has been handled, so tests check the results at once,
  // without pumping messages.
  void ClickReport() { SendMessageA(C(kReportButton), BM_CLICK, 0, 0); }
  // Compare, with `files` as the recordings chosen.
  void ClickCompare(const std::vector<std::filesystem::path>& files) {
    // The list is copied into the chooser, which stays set in the window after this call; a
    // reference to a caller's temporary list would dangle. An empty list stands for a cancelled
    // choice.
    form_->SetRidesChooser([files] {
      std::vector<std::wstring> chosen;
      for (const auto& file : files) chosen.push_back(file.wstring());
      return chosen;
    });
    SendMessageA(C(kCompareButton), BM_CLICK, 0, 0);
  }
  // A ride of 2000 samples that breaks the default limits (`phase` shifts its waves), saved as
  // `path`.
  static void WriteRide(const std::filesystem::path& path, float phase = 0) {
    auto store = std::make_unique<SampleStore>();
    store->count = 2000;
    // Runs up to and including slot 2000, the pending slot behind the last sample. Sample 1999 is
    // at 31,984 ms and the pending slot at 32,000 ms.
    for (std::int32_t k = 0; k <= store->count; ++k) {
      // All four waves depend on s alone, so a phase moves the whole ride in time: 0.5 / 0.02 = 25
      // samples of 16 ms, which puts the same values 400 ms earlier.
      const float s = static_cast<float>(k) * 0.02f + phase;
      store->slots[k] = Sample{k * 16, 1.0f + 3.0f * std::sin(s), 2.2f * std::cos(s / 3),
                               0.3f * std::sin(s / 2), 40.0f + 15.0f * std::sin(s / 4)};
    }
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // runs on.
    ASSERT_TRUE(SaveRecordingFile(path, *store, Win32FileSystem()).ok);
  }
  // The same ride, saved as `path` and loaded (as `opened_as`, the same file named otherwise,
  // where one is given).
  void LoadRide(const std::filesystem::path& path, const std::wstring& opened_as = {}) {
    // Call this while notices_ is still empty: the check below would take an earlier message for a
    // failed load.
    WriteRide(path);
    form_->OpenRecordingFiles({opened_as.empty() ? path.wstring() : opened_as});
    ASSERT_TRUE(notices_.empty()) << notices_.front();
  }

  std::filesystem::path own_;
  std::vector<std::wstring> opened_;
};

TEST_F(MainWindowReportTest, TheButtonsLieInTheStripsFreeSpaceWithTheirWholeCaptionsAndTakeTab) {
  // The Tab steps below look for visible controls and move the focus, so the window has to be
  // shown first.
  ShowWindow(form_->hwnd(), SW_SHOW);
  const struct {
    ControlId id;
    std::string caption;
  } cases[] = {{kReportButton, "Report"}, {kCompareButton, "Compare"}};
  for (const auto& c : cases) {
    HWND button = C(c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(TextOf(button), c.caption);
    EXPECT_EQ(GetParent(button), C(kTopStrip));
    const RECT r = PlaceOf(button);
    SIZE extent{};
    HDC dc = GetDC(button);
    // Without the button's own font selected, the text would be measured in the device context's
    // default font. The old font goes back before the context is released.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(button, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, c.caption.c_str(), static_cast<int>(c.caption.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    // The 8 extra pixels leave 4 on each side of a centred caption.
    EXPECT_LE(extent.cx + 8, r.right - r.left)
        << c.caption << ": the caption with room on both sides";
    // No other control of the strip lies under it, and it stays inside the strip.
    RECT strip{};
    GetClientRect(C(kTopStrip), &strip);
    RECT inside{};
    // The intersection equals the button's rectangle only when no part of it sticks out of the
    // strip.
    EXPECT_TRUE(IntersectRect(&inside, &r, &strip) && EqualRect(&inside, &r)) << c.caption;
    for (const ControlRow& other : ControlTable()) {
      if (other.id == c.id || other.parent != kTopStrip || Windowless(other.kind)) continue;
      const RECT o = PlaceOf(C(other.id));
      RECT overlap{};
      // Rectangles that merely share an edge do not intersect, so neighbours may touch.
      EXPECT_FALSE(IntersectRect(&overlap, &r, &o))
          << c.caption << " overlaps control " << other.id;
    }
    // Tab reaches it from the control before it in the keyboard's order, and leaves it.
    EXPECT_TRUE(GetWindowLongPtrA(button, GWL_STYLE) & WS_TABSTOP);
    // TRUE asks for the previous tab stop. With no other tab stop the search would come back to
    // the button itself, which the next check rules out.
    HWND before = GetNextDlgTabItem(form_->hwnd(), button, TRUE);
    ASSERT_NE(before, button);
    SetFocus(before);
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(win32::HandleDialogKeys(tab));
    EXPECT_EQ(GetFocus(), button);
    // Built only after the first Tab has moved the focus, so that it is addressed to the button.
    MSG next{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(win32::HandleDialogKeys(next));
    EXPECT_NE(GetFocus(), button);
  }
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
  // This is the window's own store, so the call rewrites its distances; that is harmless only
  // because the page is already written. The false here and in RecordingPageHtml selects km/h,
  // matching the button clicked above.
  ComputeDistance(store, false);
  const std::string expected = RecordingPageHtml(store, limits, false, "monday ride.ksv");
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
  // pages.
  EXPECT_TRUE(Contents(page) == expected) << "the page of those limits in km/h";
  EXPECT_NE(expected.find("monday ride.ksv"), std::string::npos);
}

TEST_F(MainWindowReportTest, APageOfAnothersIsNeverReplacedAndKestrovasOwnIs) {
  const std::filesystem::path ride = dir_ / L"ride.ksv";
  LoadRide(ride);
  // Takes the page's first-choice name with text that does not count as a Kestrova page, which
  // pushes the report on to "ride (2).html".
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
  // The changed limit makes the second page differ from the first; otherwise a rewritten page
  // could not be told from one left alone.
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
  // Slots 0 to 2 are the samples; slot 3, at 300 ms, is the pending one.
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
  // Only the file and its folder go; the ride stays in the store, and its page still takes the
  // file's name.
  std::filesystem::remove_all(gone.parent_path());
  ClickReport();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], (own_ / L"ride.html").wstring());
  EXPECT_TRUE(IsKestrovaRidePage(Contents(own_ / L"ride.html")));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(MainWindowReportTest, CompareWritesTheStoresRideAndTheChosenOnesLinedUpInTheOwnFolder) {
  const std::filesystem::path monday = dir_ / L"monday.ksv", tuesday = dir_ / L"tuesday.ksv",
                              friday = dir_ / L"friday.ksv";
  LoadRide(monday);
  // The phases put tuesday 400 ms and friday 800 ms ahead of monday, so lining up has a real shift
  // to find.
  WriteRide(tuesday, 0.5f);
  WriteRide(friday, 1.0f);
  SetWindowTextA(C(kVerticalMaxEdit), "30");
  SendMessageA(C(kKphButton), BM_CLICK, 0, 0);
  ClickCompare({tuesday, friday});
  ASSERT_TRUE(notices_.empty()) << notices_.front();
  // The names are joined in page order: the store's ride first, then the chosen ones as given.
  const std::filesystem::path page = own_ / L"monday + tuesday + friday compared.html";
  ASSERT_EQ(opened_, std::vector<std::wstring>{page.wstring()});

  // The page of those three lined up, with the window's limits and unit.
  PerChannel<ChannelLimits> limits = DefaultLimits();
  limits[kVertical].max = 30;
  std::vector<std::unique_ptr<SampleStore>> stores;
  std::vector<ComparedRide> rides;
  for (const auto& file : {monday, tuesday, friday}) {
    // Each store has its own allocation, so the plain pointers kept in `rides` stay valid while
    // the vector grows.
    stores.push_back(std::make_unique<SampleStore>());
    ASSERT_EQ(LoadRecordingFile(file, *stores.back()).outcome, LoadOutcome::kLoaded);
    ComputeDistance(*stores.back(), false);
    rides.push_back({stores.back().get(), file.filename().string(), ""});
  }
  const std::string expected = ComparedRidesPageHtml(rides, limits, false);
  EXPECT_TRUE(Contents(page) == expected) << "the three rides' page";
  EXPECT_NE(expected.find("by speed, shifted by"), std::string::npos) << "lined up by speed";

  // With no ride in the store, the chosen ones alone; a single ride's page of the same name as
  // the ride stays as it was.
  form_->state().store.count = 0;
  WriteText(own_ / L"tuesday.html", "a single ride's page");
  ClickCompare({tuesday});
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], (own_ / L"tuesday compared.html").wstring());
  EXPECT_EQ(Contents(own_ / L"tuesday.html"), "a single ride's page");
  EXPECT_TRUE(notices_.empty());
}

TEST_F(MainWindowReportTest, CompareWithAFileThatIsNoRecordingSaysWhichAndWritesNothing) {
  const std::filesystem::path monday = dir_ / L"monday.ksv", notes = dir_ / L"notes.ksv";
  WriteRide(monday);
  WriteText(notes, "a shopping list");
  // The good recording comes first, so this also shows that one unreadable file stops the whole
  // page.
  ClickCompare({monday, notes});
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("notes.ksv"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find("No page was written."), std::string::npos) << notices_[0];
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(std::filesystem::is_empty(own_));
  // Cancelled: nothing at all.
  ClickCompare({});
  // notices_ is not cleared in between, so a count still at 1 means the cancelled choice added no
  // message.
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(MainWindowReportTest, WithNoRideTheClickSaysSoAndWritesNothing) {
  ClickReport();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("There is no ride to report yet."), std::string::npos);
  EXPECT_TRUE(opened_.empty());
  // is_empty throws on a missing folder; SetUp has made this one.
  EXPECT_TRUE(std::filesystem::is_empty(own_));
  EXPECT_TRUE(form_->LastRidePage().empty());
}

TEST_F(MainWindowReportTest, APageThatCannotBeWrittenAnywhereIsReportedAndNothingIsLeft) {
  const std::filesystem::path gone = dir_ / L"gone" / L"ride.ksv";
  std::filesystem::create_directories(gone.parent_path());
  LoadRide(gone);
  std::filesystem::remove_all(gone.parent_path());
  // Replaces the folder given in SetUp, so that both places for a page, beside the ride and the
  // own folder, are missing.
  form_->SetOwnPageFolder((dir_ / L"no such folder").wstring());
  ClickReport();
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(notices_.size(), 1u);
  // rfind with position 0 can match only at the start, so the message must begin with these words.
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
  // Each pass adds 30 characters, so the path ends at 300 to 329. From a test folder of 60
  // characters that takes 8 levels.
  while (deep.size() < 300) {
    deep +=
        L"\\\u00dcn\u00efc\u00f6d\u00e9 \u6f22\u5b57 \u0420\u0443\u0441 \u03b5\u03bb ride folder";
    ASSERT_TRUE(CreateDirectoryW(win32::LongPathForm(deep).c_str(), nullptr));
    made.push_back(deep);
  }
  const std::wstring ride = deep + L"\\\u00e9t\u00e9 ride.ksv";
  const std::wstring page = deep + L"\\\u00e9t\u00e9 ride.html";
  const std::wstring not_a_ride = deep + L"\\\u00e9t\u00e9 notes.ksv";
  // The files follow their folders in the list, so walking it backwards empties the innermost
  // folder before removing it.
  made.insert(made.end(), {ride, page, not_a_ride});
  // Saved under the long form but opened by the plain path, so the window itself has to cope with
  // the length.
  LoadRide(win32::LongPathForm(ride), ride);
  ClickReport();
  ASSERT_TRUE(notices_.empty()) << notices_.front();
  EXPECT_EQ(form_->LastRidePage(), page);
  ASSERT_EQ(opened_.size(), 1u);
  // Needs a test folder on a volume that gives files short names.
  EXPECT_LT(opened_[0].size(), std::size_t{MAX_PATH});
  const std::string written = Contents(win32::LongPathForm(page));
  // Guards the next comparison, which two unreadable files would pass as equal empty strings.
  EXPECT_GT(written.size(), 1000u);
  EXPECT_EQ(Contents(opened_[0]), written) << "the short name names the page";

  WriteText(win32::LongPathForm(not_a_ride), "no recording");
  form_->OpenRecordingFiles({not_a_ride});
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find(win32::Utf8FromWide(not_a_ride)), std::string::npos) << notices_[0];

  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    const std::wstring path = win32::LongPathForm(*it);
    // DeleteFileW fails on a folder, which then goes to RemoveDirectoryW; that removes only empty
    // ones, hence the reverse order.
    if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
  }
}

}  // namespace
}  // namespace kestrova::ui
#endif
