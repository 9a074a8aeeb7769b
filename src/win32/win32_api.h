#pragma once
// The Windows headers in the order they need: <windows.h> before the common controls and dialogs.

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

// DrawText names a method of the recording platform; Win32 code calls DrawTextA by its
// explicit name.
#undef DrawText
