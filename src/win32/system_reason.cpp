#include "win32/system_reason.h"

namespace kestrova::win32 {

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

namespace {

std::string Narrow(UINT code_page, const std::wstring& wide) {
  const int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                        size, nullptr, nullptr);
  }
  return narrow;
}

}  // namespace

std::string SystemReason(DWORD error) {
  return Narrow(CP_ACP, SystemMessage(error));
}

std::string SystemReasonUtf8(DWORD error) {
  return Narrow(CP_UTF8, SystemMessage(error));
}

std::string Utf8FromWide(const std::wstring& text) {
  return Narrow(CP_UTF8, text);
}

std::wstring WideFromUtf8(std::string_view text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  }
  return wide;
}

}  // namespace kestrova::win32
