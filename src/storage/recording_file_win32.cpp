#include "storage/recording_file_win32.h"

#include <commdlg.h>

#include <vector>

#include "ui/win32_handles.h"

namespace kestrova {
namespace {

constexpr wchar_t kFilter[] = L"ZIveva Files\0*.ksv\0";
constexpr wchar_t kDefaultExtension[] = L"ksv";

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

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return path.substr(0, slash + 1);
}

// Shows the open or save dialog set up for recording files; the chosen path, or empty when the
// user cancelled.
std::wstring AskForFile(HWND owner, bool save) {
  const std::wstring initial_folder = ExecutableFolder();
  std::vector<wchar_t> file(32'768, L'\0');  // empty initial name; room for long paths
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = initial_folder.empty() ? nullptr : initial_folder.c_str();
  dialog.lpstrDefExt = kDefaultExtension;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  BOOL chosen;
  if (save) {
    dialog.lpstrTitle = L"Save ZIveva File";
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&dialog);
  } else {
    dialog.lpstrTitle = L"Load ZIveva File";  // the named file need not exist
    chosen = GetOpenFileNameW(&dialog);
  }
  return chosen ? std::wstring(file.data()) : std::wstring();
}

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  if (message.empty()) message = L"System error " + std::to_wstring(error) + L".";
  return message;
}

DWORD WriteAll(HANDLE file, const SampleStore& store) {
  DWORD error = ERROR_SUCCESS;
  ForEachRecordingChunk(store, [&](std::span<const std::uint8_t> chunk) {
    DWORD written = 0;
    if (!WriteFile(file, chunk.data(), DWORD(chunk.size()), &written, nullptr)) {
      error = GetLastError();
    } else if (written != chunk.size()) {
      error = ERROR_DISK_FULL;
    }
    return error == ERROR_SUCCESS;
  });
  return error;
}

}  // namespace

DWORD SaveRecordingFileWin32(const std::wstring& path, const SampleStore& store) {
  // A read-only file is not replaced. Windows refuses the move over it anyway; Wine does not.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return ERROR_ACCESS_DENIED;
  }
  wchar_t temporary[MAX_PATH + 1] = {};
  if (GetTempFileNameW(FolderOf(path).c_str(), L"ksv", 0, temporary) == 0) {
    return GetLastError();
  }
  DWORD error = ERROR_SUCCESS;
  {
    ui::UniqueFile file(CreateFileW(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      error = GetLastError();
    } else {
      error = WriteAll(file.get(), store);
      if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
    }
  }
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) DeleteFileW(temporary);
  return error;
}

LoadResult LoadRecordingFileWin32(const std::wstring& path, SampleStore& store) {
  ui::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LoadResult{};  // cannot open
  RecordingReader reader(store);
  std::vector<std::uint8_t> buffer(1 << 20);
  while (reader.BytesWanted() > 0) {
    const DWORD want = DWORD(std::min<std::uint64_t>(buffer.size(), reader.BytesWanted()));
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), want, &got, nullptr) || got == 0) break;
    reader.Feed(std::span<const std::uint8_t>(buffer.data(), got));
  }
  return reader.Finish();
}

bool SaveRecordingCommand(HWND owner, const SampleStore& store) {
  const std::wstring path = AskForFile(owner, /*save=*/true);
  if (path.empty()) return false;
  const DWORD error = SaveRecordingFileWin32(path, store);
  if (error == ERROR_SUCCESS) return true;
  const std::wstring text = L"The recording could not be saved to\n" + path + L"\n\n" +
                            SystemMessage(error) +
                            L"\n\nAny earlier file of that name is unchanged.";
  MessageBoxW(owner, text.c_str(), L"Kestrova", MB_OK | MB_ICONERROR);
  return false;
}

bool LoadRecordingCommand(HWND owner, SampleStore& store) {
  const std::wstring path = AskForFile(owner, /*save=*/false);
  if (path.empty()) return false;
  LoadRecordingFileWin32(path, store);  // silent whatever happened, as the window has always been
  return true;
}

}  // namespace kestrova
