#pragma once
// What the settings need of the registry: keys below HKEY_CURRENT_USER holding named values, each
// with a type and bytes of data. Win32Registry (registry_win32.h) is the real one; MemoryRegistry
// (memory_registry.h) behaves the same for tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kestrova {

// The registry's value types; the numbers are the system's REG_* codes.
enum class RegistryType : std::uint32_t {
  kNone = 0,
  kSz = 1,        // REG_SZ
  kExpandSz = 2,  // REG_EXPAND_SZ
  kBinary = 3,
  kDword = 4,
  kDwordBigEndian = 5,
  kLink = 6,
  kMultiSz = 7,
  kQword = 11,
};

struct RegistryValue {
  RegistryType type = RegistryType::kNone;
  std::vector<std::uint8_t> data;  // as stored: text values may or may not end in a NUL
};

// An open key. Destroying it closes it.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // Opens the key at `path` (parts separated by '\', "" is this key itself) for full access,
  // creating it and any missing parents (RegCreateKeyExW). Null on failure.
  virtual std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) = 0;
  // Opens an existing key for full access (RegOpenKeyExW). Null when absent or not allowed.
  virtual std::unique_ptr<RegistryKey> OpenSubKey(std::string_view path) = 0;
  // The value's type and data (RegQueryValueExW); nullopt when there is no such value.
  virtual std::optional<RegistryValue> QueryValue(std::string_view name) = 0;
  // Sets the value, creating it when absent (RegSetValueExW); false on failure.
  virtual bool SetValue(std::string_view name, RegistryType type,
                        std::span<const std::uint8_t> data) = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // HKEY_CURRENT_USER; the root of every path the program uses.
  virtual std::unique_ptr<RegistryKey> CurrentUser() = 0;
};

}  // namespace kestrova
