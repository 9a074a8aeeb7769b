#pragma once
// The Windows headers in the order they need: <windows.h> before the common controls and dialogs.

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <objbase.h>
#include <shlobj.h>  // DROPFILES, the known folders
// clang-format on
