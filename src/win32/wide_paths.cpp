#include "win32/wide_paths.h"

#include <vector>

namespace kestrova::win32 {
namespace {

// The longest path the plain form takes: MAX_PATH with its terminating zero, less the 12
// characters that CreateDirectoryW keeps for an 8.3 name inside.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::wstring FullPath(const std::wstring& path) {
  if (path.empty()) return {};
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);  // the length asked for, with its zero
  }
}

std::wstring LongPathForm(const std::wstring& full_path) {
  if (full_path.size() < kPlainPathLimit || StartsWith(full_path, L"\\\\?\\")) return full_path;
  if (StartsWith(full_path, L"\\\\")) return L"\\\\?\\UNC\\" + full_path.substr(2);
  std::wstring path = full_path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';  // the long form passes its text on as it is
  }
  return L"\\\\?\\" + path;
}

std::wstring ShellPathForm(const std::wstring& full_path) {
  if (full_path.size() < MAX_PATH) return full_path;
  const std::wstring any_length = LongPathForm(full_path);
  const DWORD needed = GetShortPathNameW(any_length.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::vector<wchar_t> buffer(needed);
  const DWORD length = GetShortPathNameW(any_length.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return {};
  std::wstring short_form(buffer.data(), length);
  if (StartsWith(short_form, L"\\\\?\\UNC\\")) {
    short_form = L"\\\\" + short_form.substr(8);
  } else if (StartsWith(short_form, L"\\\\?\\")) {
    short_form = short_form.substr(4);
  }
  return short_form.size() < MAX_PATH ? short_form : std::wstring();
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace kestrova::win32
