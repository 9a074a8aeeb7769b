#include "win32/utf8_text.h"

namespace kestrova::win32 {

std::string NarrowText(std::wstring_view wide, UINT code_page) {
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                        size, nullptr, nullptr);
  }
  return narrow;
}

std::wstring WideText(std::string_view narrow, UINT code_page) {
  const int size = MultiByteToWideChar(code_page, 0, narrow.data(), static_cast<int>(narrow.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(code_page, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(),
                        size);
  }
  return wide;
}

}  // namespace kestrova::win32
