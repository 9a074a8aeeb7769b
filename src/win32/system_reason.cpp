#include "win32/system_reason.h"

namespace kestrova::win32 {

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  // FormatMessageW allocated this buffer; on failure the pointer is still null, which LocalFree
  // accepts.
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  if (message.empty()) message = L"System error " + std::to_wstring(error) + L".";
  return message;
}

std::string SystemReasonUtf8(DWORD error) {
  return Utf8FromWide(SystemMessage(error));
}

}  // namespace kestrova::win32
