#pragma once
// Texts between the system's wide characters and 8-bit ones of a code page (CP_UTF8 for the
// core's texts, CP_ACP for the A calls).

#include <string>
#include <string_view>

#include "win32/win32_api.h"

namespace kestrova::win32 {

std::string NarrowText(std::wstring_view wide, UINT code_page = CP_UTF8);
std::wstring WideText(std::string_view narrow, UINT code_page = CP_UTF8);

}  // namespace kestrova::win32
