#include "storage/registry_win32.h"

#include <cstring>
#include <string>
#include <vector>

#include "win32/wide_text.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

// The registry keeps texts wide; the program's values carry them in UTF-8, as they are stored
// in the memory registry of the tests and read by the settings. Their terminating zeros pass
// through as zeros.
bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::vector<std::uint8_t> Utf8Bytes(const std::vector<std::uint8_t>& wide_bytes) {
  std::wstring wide(wide_bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), wide_bytes.data(), wide.size() * sizeof(wchar_t));
  const std::string text = win32::Utf8FromWide(wide);
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> WideBytes(std::span<const std::uint8_t> utf8_bytes) {
  const std::wstring wide = win32::WideFromUtf8(
      std::string_view(reinterpret_cast<const char*>(utf8_bytes.data()), utf8_bytes.size()));
  std::vector<std::uint8_t> bytes(wide.size() * sizeof(wchar_t));
  std::memcpy(bytes.data(), wide.data(), bytes.size());
  return bytes;
}

class Win32Key : public RegistryKey {
 public:
  // `owned` is closed with the key; HKEY_CURRENT_USER itself is never closed.
  explicit Win32Key(HKEY predefined) : key_(predefined) {}
  explicit Win32Key(win32::UniqueRegKey owned) : owned_(std::move(owned)), key_(owned_.get()) {}

  std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) override {
    HKEY opened = nullptr;
    const LONG status =
        RegCreateKeyExW(key_, win32::WideFromUtf8(path).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    return Wrap(status, opened);
  }

  std::unique_ptr<RegistryKey> OpenSubKey(std::string_view path) override {
    HKEY opened = nullptr;
    const LONG status =
        RegOpenKeyExW(key_, win32::WideFromUtf8(path).c_str(), 0, KEY_ALL_ACCESS, &opened);
    return Wrap(status, opened);
  }

  std::optional<RegistryValue> QueryValue(std::string_view name) override {
    const std::wstring value_name = win32::WideFromUtf8(name);
    std::vector<std::uint8_t> stored;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first call asks for the type and size; the value may grow before the second one reads
    // it, so a read that finds more data asks again.
    LONG status = RegQueryValueExW(key_, value_name.c_str(), nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      stored.resize(size);
      status = RegQueryValueExW(key_, value_name.c_str(), nullptr, &type,
                                size == 0 ? nullptr : stored.data(), &size);
      if (status == ERROR_SUCCESS) {
        stored.resize(size);
        RegistryValue value;
        value.type = static_cast<RegistryType>(type);
        value.data = IsText(type) ? Utf8Bytes(stored) : std::move(stored);
        return value;
      }
    }
    return std::nullopt;  // absent, or not readable: both read as absent
  }

  bool SetValue(std::string_view name, RegistryType type,
                std::span<const std::uint8_t> data) override {
    const bool text = IsText(static_cast<DWORD>(type));
    std::vector<std::uint8_t> stored =
        text ? WideBytes(data) : std::vector<std::uint8_t>(data.begin(), data.end());
    const auto size = static_cast<DWORD>(stored.size());
    // A text that does not end in a zero but is followed by one in memory gets that zero counted
    // too (the system's fix for callers who forgot it); one that is not keeps its exact bytes.
    if (text) stored.insert(stored.end(), {0xFF, 0xFF});
    return RegSetValueExW(key_, win32::WideFromUtf8(name).c_str(), 0, static_cast<DWORD>(type),
                          stored.data(), size) == ERROR_SUCCESS;
  }

 private:
  static std::unique_ptr<RegistryKey> Wrap(LONG status, HKEY opened) {
    if (status != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32Key>(win32::UniqueRegKey(opened));
  }

  win32::UniqueRegKey owned_;
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::CurrentUser() {
  return std::make_unique<Win32Key>(HKEY_CURRENT_USER);
}

}  // namespace kestrova
