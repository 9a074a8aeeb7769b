#pragma once
// Paths from and to the program's UTF-8 texts. A std::filesystem::path made from a plain string
// reads it in the system's 8-bit code page on Windows, where a name outside that page cannot be
// written: the program's texts are UTF-8, so they become paths through these alone.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// std::fopen for a path of any name ("rb", "ab", ...); errno says why it failed.
inline std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::string narrow_mode(mode);
  return _wfopen(path.c_str(), std::wstring(narrow_mode.begin(), narrow_mode.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace kestrova
