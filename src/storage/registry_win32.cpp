#include "storage/registry_win32.h"

#include <string>

#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova {
namespace {

class Win32Key : public RegistryKey {
 public:
  // `owned` is closed with the key; HKEY_CURRENT_USER itself is never closed.
  explicit Win32Key(HKEY predefined) : key_(predefined) {}
  explicit Win32Key(win32::UniqueRegKey owned) : owned_(std::move(owned)), key_(owned_.get()) {}

  std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) override {
    HKEY opened = nullptr;
    const LONG status =
        RegCreateKeyExA(key_, std::string(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    return Wrap(status, opened);
  }

  std::unique_ptr<RegistryKey> OpenSubKey(std::string_view path) override {
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(key_, std::string(path).c_str(), 0, KEY_ALL_ACCESS, &opened);
    return Wrap(status, opened);
  }

  std::optional<RegistryValue> QueryValue(std::string_view name) override {
    const std::string value_name(name);
    RegistryValue value;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first call asks for the type and size; the value may grow before the second one reads
    // it, so a read that finds more data asks again.
    LONG status = RegQueryValueExA(key_, value_name.c_str(), nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      value.data.resize(size);
      status = RegQueryValueExA(key_, value_name.c_str(), nullptr, &type,
                                size == 0 ? nullptr : value.data.data(), &size);
      if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        value.type = static_cast<RegistryType>(type);
        return value;
      }
    }
    return std::nullopt;  // absent, or not readable: both read as absent
  }

  bool SetValue(std::string_view name, RegistryType type,
                std::span<const std::uint8_t> data) override {
    return RegSetValueExA(key_, std::string(name).c_str(), 0, static_cast<DWORD>(type), data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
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
