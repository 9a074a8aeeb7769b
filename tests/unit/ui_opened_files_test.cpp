// The files the shell hands the main window, on its command line or in a drop: the first one
// loads as Load loads it, whatever its name, and the others are named as left (Windows build
// only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui/opened_files.h"
#include "ui_main_window_fixture.h"
#include "ui_test_support.h"
#include "win32/system_reason.h"
#include "win32/wide_paths.h"
#include "win32/win32_handles.h"

namespace kestrova::ui {
namespace {

// Saves recordings in a test folder, hands their paths to the main window and checks which ride it
// then holds. Paths go in through OpenRecordingFiles or as a WM_DROPFILES message built by
// MakeDrop. SaveRide fills its files through FillStore with a chosen count and speed, so the
// store's contents tell which file was loaded and whether a failed load changed anything. The
// outcome is read from Store(), RideFile() and the messages gathered in notices_. LeftFilesNotice,
// which words the message about the other files, is also tested alone, without a window. The form
// is created with this registry key, which is the tests' own.
constexpr const char* kTestRegKey = "Software\\KestrovaUnitTests\\OpenedFiles";

// A store of `count` samples, each sample k at 100 k ms with speed `speed`.
void FillStore(SampleStore& store, int count, float speed) {
  // The upper bound is included, so a count of 3 fills slots 0 to 3 at 0, 100, 200 and 300 ms. The
  // store needs room for count + 1 slots.
  for (int k = 0; k <= count; ++k) store.slots[k] = Sample{100 * k, 1, 0, 0, speed};
  store.count = count;
}

// A drop of `files` as the shell hands it to a window: DROPFILES and the names, wide.
HDROP MakeDrop(const std::vector<std::wstring>& files) {
  // Starts at 1 for the extra null that ends the list, and each name adds its length and its own
  // null. The names "ab" and "c" need 1 + 3 + 2 = 6 characters.
  std::size_t chars = 1;
  for (const std::wstring& file : files) chars += file.size() + 1;
  // GHND clears the memory, so the null that closes the list is already there and the copying
  // below need not write it.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // The names begin at this offset from the start of the structure, directly behind it.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& file : files) {
    std::memcpy(names, file.c_str(), (file.size() + 1) * sizeof(wchar_t));
    names += file.size() + 1;
  }
  GlobalUnlock(memory);
  // The handle of the memory is the drop handle. It passes to whoever receives the drop, and
  // nothing in these tests frees it.
  return static_cast<HDROP>(memory);
}

class OpenedFilesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    CreateForm(kTestRegKey);
  }
  void TearDown() override {
    // The window goes before its files and folders are removed.
    form_.reset();
    // The deep folders go first, deepest first: the library's remove_all stops at MAX_PATH.
    for (auto it = deep_files_.rbegin(); it != deep_files_.rend(); ++it) {
      const std::wstring path = win32::LongPathForm(*it);
      // An entry may be a file or a folder. DeleteFileW fails on a folder, which RemoveDirectoryW
      // then removes, provided it is already empty.
      if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
    }
    MainWindowFixture::TearDown();
  }
  // Saves a recording of `count` samples at `speed` to `path`, whatever its length.
  void SaveRide(const std::wstring& path, int count, float speed) {
    const auto ride = std::make_unique<SampleStore>();  // too large for the stack
    FillStore(*ride, count, speed);
    const SaveResult saved = SaveRecordingFile(win32::LongPathForm(path), *ride, Win32FileSystem());
    // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
    // runs on.
    ASSERT_TRUE(saved.ok) << saved.error;
  }

  std::vector<std::wstring> deep_files_;  // folders and files under dir_, outermost first
};

TEST_F(OpenedFilesTest, AFileOfAnyNameLoadsAsLoadLoadsItAndBecomesTheRidesFile) {
  // A folder deep enough that the file's whole path is over MAX_PATH.
  std::wstring deep = dir_.wstring();
  // Each round adds 40 characters, the backslash included. A start of 60 takes six rounds to reach
  // 300, well over the 260 of MAX_PATH.
  while (deep.size() < 300) {
    deep += L"\\a folder of forty characters or so here";
    ASSERT_TRUE(CreateDirectoryW(win32::LongPathForm(deep).c_str(), nullptr));
    deep_files_.push_back(deep);
  }
  // Listed last, after its folders, so that TearDown deletes the file first and finds the folders
  // empty.
  deep_files_.push_back(deep + L"\\long.ksv");
  const std::wstring names[] = {
      dir_.wstring() + L"\\my first ride.ksv",
      dir_.wstring() + L"\\Fahrt \u00fcber den H\u00fcgel \u30b3\u30fc\u30b9\u30bf\u30fc.ksv",
      deep + L"\\long.ksv",
  };
  // The count grows with each file, 3, 4 and 5, so a load that did nothing would leave the
  // previous count and fail.
  int count = 3;
  for (const std::wstring& name : names) {
    SCOPED_TRACE(win32::Utf8FromWide(name));
    SaveRide(name, count, 36);
    MarkGraphUndrawn(form_->GraphCanvas());
    form_->OpenRecordingFiles({name});
    EXPECT_EQ(Store().count, count);
    EXPECT_EQ(Store().slots[1].speed, 36.0f);
    EXPECT_GT(Store().distance[count], 0.0f) << "the distances follow the load";
    EXPECT_TRUE(GraphRedrawnSinceMark(form_->GraphCanvas()));
    EXPECT_EQ(form_->RideFile(), name);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(notices_.empty()) << notices_.front();
    ++count;
  }
}

TEST_F(OpenedFilesTest, AFileThatCannotBeLoadedLeavesTheStoreAndSaysWhy) {
  const std::wstring ride = dir_.wstring() + L"\\ride.ksv";
  SaveRide(ride, 2, 40);
  // This ride, 2 samples at speed 40, is what each failed load below must leave in place.
  form_->OpenRecordingFiles({ride});
  const std::wstring not_a_recording = dir_.wstring() + L"\\notes.txt";
  {
    std::FILE* file = _wfopen(not_a_recording.c_str(), L"wb");
    std::fputs("not a ride\r\n", file);
    std::fclose(file);
  }
  const std::wstring held = dir_.wstring() + L"\\held.ksv";
  // A valid recording with 5 samples, so only the lock can stop it loading, and a load that got
  // through would show in the count.
  SaveRide(held, 5, 10);
  // A share mode of 0 makes any other attempt to open the file fail with a sharing violation while
  // the holder lives. It closes when the test body ends, before TearDown removes the files.
  const win32::UniqueFile holder(CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const std::wstring folder = dir_.wstring() + L"\\a folder.ksv";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  struct Case {
    std::wstring path;
    std::string reason;
  } cases[] = {
      {not_a_recording, "lies outside"},
      {dir_.wstring() + L"\\absent.ksv", win32::SystemReasonUtf8(ERROR_FILE_NOT_FOUND)},
      {held, win32::SystemReasonUtf8(ERROR_SHARING_VIOLATION)},
      {folder, "is a folder, not a recording file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    notices_.clear();
    form_->OpenRecordingFiles({c.path});
    EXPECT_EQ(Store().count, 2);
    EXPECT_EQ(Store().slots[1].speed, 40.0f);
    EXPECT_EQ(form_->RideFile(), ride) << "the ride shown is still the first file's";
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find(win32::Utf8FromWide(c.path)), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find(c.reason), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find("unchanged"), std::string::npos) << notices_[0];
  }
}

TEST_F(OpenedFilesTest, ADropLoadsTheFirstFileAndNamesTheOthersAsLeft) {
  const std::wstring first = dir_.wstring() + L"\\first ride.ksv";
  const std::wstring second = dir_.wstring() + L"\\second.ksv";
  SaveRide(first, 4, 20);
  SaveRide(second, 9, 50);
  SendMessageW(form_->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({first})), 0);
  EXPECT_EQ(Store().count, 4);
  EXPECT_TRUE(notices_.empty());

  // The third path names a file that does not exist. It is still listed as left, because only the
  // first file of a drop is opened.
  SendMessageW(form_->hwnd(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({second, first, dir_.wstring() + L"\\x.ksv"})), 0);
  EXPECT_EQ(Store().count, 9);
  EXPECT_EQ(form_->RideFile(), second);
  ASSERT_EQ(notices_.size(), 1u);
  const std::string& notice = notices_[0];
  EXPECT_NE(notice.find("took the first file,\n" + win32::Utf8FromWide(second)), std::string::npos)
      << notice;
  EXPECT_NE(notice.find("left these:\n" + win32::Utf8FromWide(first) + "\n"), std::string::npos)
      << notice;
  EXPECT_NE(notice.find("x.ksv"), std::string::npos) << notice;
}

TEST(LeftFilesNotice, NamesTheFilesAfterTheFirstAndCountsTheRestOfALongList) {
  EXPECT_EQ(LeftFilesNotice({}), L"");
  EXPECT_EQ(LeftFilesNotice({L"a.ksv"}), L"");
  EXPECT_EQ(LeftFilesNotice({L"a.ksv", L"b.ksv"}),
            L"Kestrova opens one recording at a time: it took the first file,\na.ksv\nand left "
            L"this one:\nb.ksv");
  std::vector<std::wstring> many;
  // Of the 12 names, ride0 is the one opened and ride1 to ride8 are listed. The remaining three,
  // ride9 to ride11, are only counted.
  for (int i = 0; i < 12; ++i) many.push_back(L"ride" + std::to_wstring(i) + L".ksv");
  const std::wstring notice = LeftFilesNotice(many);
  EXPECT_NE(notice.find(L"ride8.ksv\nand 3 more"), std::wstring::npos)
      << win32::Utf8FromWide(notice);
  EXPECT_EQ(notice.find(L"ride9.ksv"), std::wstring::npos);
}

}  // namespace
}  // namespace kestrova::ui
#endif
