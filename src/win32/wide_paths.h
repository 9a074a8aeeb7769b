#pragma once
// Paths as the wide-character file calls take them: made whole, in the form that reaches past
// MAX_PATH, and their parts.

#include <string>

#include "win32/win32_api.h"

namespace kestrova::win32 {

// The path made whole against the current folder (GetFullPathNameW); empty when it cannot be.
std::wstring FullPath(const std::wstring& path);
// A whole path in the form the file calls take at any length: "\\?\C:\..." or "\\?\UNC\server\..."
// when it is longer than MAX_PATH allows; shorter paths and paths already in that form stay.
std::wstring LongPathForm(const std::wstring& full_path);
// A whole path as the shell takes it (ShellExecuteW hands on no longer path): the path itself
// when it fits in MAX_PATH, else its short form (the 8.3 names of its parts) when that fits;
// empty when neither does (the volume keeps no short names).
std::wstring ShellPathForm(const std::wstring& full_path);
// The folder part of a path, with no separator at its end; empty when the path names no folder.
std::wstring FolderOf(const std::wstring& path);
// The last part of a path: the file's name.
std::wstring FileNameOf(const std::wstring& path);

}  // namespace kestrova::win32
