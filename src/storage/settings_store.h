#pragma once
// SettingsStore: named values of a section beneath a base key, read and written as integer,
// boolean or text. Every value is stored as REG_SZ text with its terminating NUL, whatever its type
// here. Each call opens what it needs and closes it again; nothing stays open or cached between
// calls.
//
// Registry failures are thrown as RegistryError with the message the user is shown.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "storage/registry.h"

namespace kestrova {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text conversions of the stored values. An integer converts only when the whole text is a
// decimal signed 32-bit number ("-20", "16777215"); blanks, other characters, an empty text or
// an overflow do not convert.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text);
std::string StoredIntegerText(std::int32_t value);  // "-20"
std::string StoredBoolText(bool value);             // "1" or "0"
// The text of a value as read: empty for no data, else up to its first NUL. Throws
// "Invalid data type for '<name>'" unless the type is REG_SZ or REG_EXPAND_SZ.
std::string StoredValueText(const RegistryValue& value, std::string_view name);

// The operations on any base key path below HKEY_CURRENT_USER; the component's calls go here.
std::int32_t RegReadInteger(Registry& registry, std::string_view base_key, std::string_view section,
                            std::string_view name, std::int32_t default_value);
bool RegReadBool(Registry& registry, std::string_view base_key, std::string_view section,
                 std::string_view name, bool default_value);
std::string RegReadString(Registry& registry, std::string_view base_key, std::string_view section,
                          std::string_view name, std::string_view default_value);
void RegWriteInteger(Registry& registry, std::string_view base_key, std::string_view section,
                     std::string_view name, std::int32_t value);
void RegWriteBool(Registry& registry, std::string_view base_key, std::string_view section,
                  std::string_view name, bool value);
void RegWriteString(Registry& registry, std::string_view base_key, std::string_view section,
                    std::string_view name, std::string_view value);

class SettingsStore {
 public:
  explicit SettingsStore(Registry& registry) : registry_(registry) {}

  // Path of the base key below HKEY_CURRENT_USER; empty until set.
  const std::string& BaseKey() const { return base_key_; }
  void SetBaseKey(std::string base_key) { base_key_ = std::move(base_key); }

  std::int32_t ReadInteger(std::string_view section, std::string_view name,
                           std::int32_t default_value) {
    return RegReadInteger(registry_, base_key_, section, name, default_value);
  }
  void WriteInteger(std::string_view section, std::string_view name, std::int32_t value) {
    RegWriteInteger(registry_, base_key_, section, name, value);
  }
  bool ReadBool(std::string_view section, std::string_view name, bool default_value) {
    return RegReadBool(registry_, base_key_, section, name, default_value);
  }
  void WriteBool(std::string_view section, std::string_view name, bool value) {
    RegWriteBool(registry_, base_key_, section, name, value);
  }
  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view default_value) {
    return RegReadString(registry_, base_key_, section, name, default_value);
  }
  void WriteString(std::string_view section, std::string_view name, std::string_view value) {
    RegWriteString(registry_, base_key_, section, name, value);
  }

 private:
  Registry& registry_;
  std::string base_key_;
};

}  // namespace kestrova
