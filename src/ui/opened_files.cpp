/*
 * Copies the file names the shell hands over, by command line or drop, into strings of its own
 * before releasing the shell's memory, and words the notice on those after the first.
 */
#include "ui/opened_files.h"

#include <algorithm>

namespace kestrova::ui {
namespace {

// The names a notice lists at most; the rest are counted.
constexpr std::size_t kListedNames = 8;

}  // namespace

std::vector<std::wstring> CommandLineFiles() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {};
  // Skips the program's name; the min keeps the range valid should the count be 0.
  std::vector<std::wstring> files(words + std::min(count, 1), words + count);
  LocalFree(words);
  return files;
}

std::vector<std::wstring> DroppedFiles(HDROP drop) {
  std::vector<std::wstring> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    // The returned length leaves out the ending 0, so the resize cuts it off; a failed query gives
    // 0 and the name is skipped.
    name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
    if (!name.empty()) files.push_back(std::move(name));
  }
  DragFinish(drop);
  return files;
}

std::wstring LeftFilesNotice(const std::vector<std::wstring>& files) {
  if (files.size() < 2) return {};
  std::wstring text = L"Kestrova opens one recording at a time: it took the first file,\n" +
                      files.front() + L"\nand left " +
                      (files.size() == 2 ? std::wstring(L"this one") : L"these") + L":";
  // One more than the names shown, as index 0 is the opened file: of 12 files, 1 to 8 are listed
  // and 3 counted.
  const std::size_t listed = std::min(files.size(), kListedNames + 1);
  for (std::size_t i = 1; i < listed; ++i) text += L"\n" + files[i];
  if (files.size() > listed) {
    text += L"\nand " + std::to_wstring(files.size() - listed) + L" more";
  }
  return text;
}

}  // namespace kestrova::ui
