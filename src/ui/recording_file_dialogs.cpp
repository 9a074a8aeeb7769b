#include "ui/recording_file_dialogs.h"

#include <vector>

#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file_win32.h"
#include "text/kept_names.h"
#include "win32/notice.h"
#include "win32/system_reason.h"
#include "win32/wide_paths.h"

namespace kestrova::ui {
namespace {

// The folder that holds the program's executable, the dialogs' first folder.
std::wstring ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) break;
    buffer.resize(buffer.size() * 2);  // truncated: a long path
  }
  std::wstring path(buffer.data());
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Shows the open or save dialog set up for recording files; the chosen path, or empty when the
// user cancelled.
// What the Load dialog may take: one file, or several (the buffer then holds the folder and each
// file's name, every one ended by a 0, and one 0 more).
enum class Choice { kSave, kLoadOne, kLoadSeveral };

std::vector<wchar_t> AskForFiles(HWND owner, Choice choice, const std::wstring& first_folder) {
  const std::wstring initial_folder = first_folder.empty() ? ExecutableFolder() : first_folder;
  std::vector<wchar_t> file(32'768, L'\0');  // empty initial name; room for long paths
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kRecordingFileFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = initial_folder.empty() ? nullptr : initial_folder.c_str();
  dialog.lpstrDefExt = kRecordingFileExtension;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (choice == Choice::kLoadSeveral) dialog.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
  BOOL chosen;
  if (choice == Choice::kSave) {
    dialog.lpstrTitle = kSaveDialogTitle;
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&dialog);
  } else {
    dialog.lpstrTitle = kLoadDialogTitle;  // the named file need not exist
    chosen = GetOpenFileNameW(&dialog);
  }
  if (!chosen) file.assign(2, L'\0');
  return file;
}

std::wstring AskForFile(HWND owner, bool save, const std::wstring& first_folder = {}) {
  return std::wstring(
      AskForFiles(owner, save ? Choice::kSave : Choice::kLoadOne, first_folder).data());
}

}  // namespace

std::wstring SaveRecordingCommand(HWND owner, const SampleStore& store) {
  std::wstring path = AskForFile(owner, /*save=*/true);
  if (path.empty()) return {};
  // The whole path in the form that takes any length, for the checks and calls of the save.
  const SaveResult saved =
      SaveRecordingFile(win32::LongPathForm(win32::FullPath(path)), store, Win32FileSystem());
  if (saved.ok) return path;
  win32::Notice(owner,
                "The recording could not be saved to\n" + win32::Utf8FromWide(path) + "\n\n" +
                    saved.error + "\n\nAny earlier file of that name is unchanged.",
                win32::NoticeKind::kError);
  return {};
}

std::wstring AskForRecordingToLoad(HWND owner, const std::wstring& first_folder) {
  return AskForFile(owner, /*save=*/false, first_folder);
}

std::vector<std::wstring> AskForRecordingsToCompare(HWND owner) {
  const std::vector<wchar_t> chosen = AskForFiles(owner, Choice::kLoadSeveral, {});
  std::vector<std::wstring> parts;
  for (const wchar_t* part = chosen.data(); *part != L'\0'; part += parts.back().size() + 1) {
    parts.emplace_back(part);
  }
  // One file comes as its whole path; several as their folder, then each file's name.
  if (parts.size() <= 1) return parts;
  std::vector<std::wstring> paths;
  const std::wstring folder =
      parts.front().ends_with(L'\\') ? parts.front() : parts.front() + L'\\';
  for (std::size_t k = 1; k < parts.size(); ++k) paths.push_back(folder + parts[k]);
  return paths;
}

bool LoadRecordingFromPath(const std::wstring& path, SampleStore& store, LoadNotice& notice) {
  notice = LoadNotice{};
  // A folder opens on no system as a file; its own words say more than "Access is denied".
  const DWORD attributes = GetFileAttributesW(win32::LongPathForm(win32::FullPath(path)).c_str());
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const LoadResult result = folder ? LoadResult{} : LoadRecordingFileWin32(path, store);
  const DWORD open_error = GetLastError();
  if (result.outcome == LoadOutcome::kLoaded) return true;
  const std::string described = DescribeLoad(result);
  std::wstring what(described.begin(), described.end());  // ASCII
  if (folder) {
    what = L"This is a folder, not a recording file.";
  } else if (result.outcome == LoadOutcome::kCannotOpen && open_error != ERROR_SUCCESS) {
    what = win32::SystemMessage(open_error);
  }
  if (CountTaken(result.outcome)) {
    // The user sees at once that the ride is not complete, not a blend with the last one.
    notice.warning = true;
    notice.page_note = described;
    notice.text = L"The recording file\n" + path + L"\nis shorter than it says:\n\n" + what + L".";
    return true;
  }
  // Nothing was loaded: the user must not take the ride still shown for the file chosen.
  notice.text = L"Kestrova could not load\n" + path + L"\n\n" + what +
                L"\n\nThe recording shown before is unchanged.";
  return false;
}

}  // namespace kestrova::ui
