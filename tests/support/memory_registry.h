#pragma once
// A registry held in memory that behaves like the system's for what the settings use: key and
// value names compared without case, keys created with their parents, values kept with their type
// and exact bytes (text with or without its terminating NUL, embedded NULs), names longer than the
// system allows refused. For tests and fuzzers it can also refuse access to chosen keys, and it
// counts the keys that are open so that a test can check that every one was closed.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/registry.h"

namespace kestrova {

class MemoryRegistry : public Registry {
 public:
  // The system's limits on the length of one key name and of a value name.
  static constexpr std::size_t kMaxKeyNameLength = 255;
  static constexpr std::size_t kMaxValueNameLength = 16'383;

  MemoryRegistry();
  ~MemoryRegistry() override;

  std::unique_ptr<RegistryKey> CurrentUser() override;

  // Direct access by full path below HKEY_CURRENT_USER, for setting up and checking tests.
  void Put(std::string_view key_path, std::string_view name, RegistryType type,
           std::span<const std::uint8_t> data);
  void PutText(std::string_view key_path, std::string_view name, std::string_view text,
               RegistryType type = RegistryType::kSz);  // text and its terminating NUL
  std::optional<RegistryValue> Get(std::string_view key_path, std::string_view name) const;
  bool KeyExists(std::string_view key_path) const;
  std::size_t ValueCount(std::string_view key_path) const;

  // Makes the key at `key_path` (created if needed) refuse opening for full access, or refuse
  // the setting of values, as a key with restricted permissions does.
  void DenyOpen(std::string_view key_path);
  void DenySetValue(std::string_view key_path);
  // Makes the setting of every value of this name fail, in any key.
  void FailSetValueNamed(std::string_view name) { failing_value_name_ = name; }

  int open_keys() const { return open_keys_; }

  struct Node;  // one key: its values and subkeys

 private:
  class Key;
  friend class Key;

  std::unique_ptr<Node> root_;
  int open_keys_ = 0;
  std::optional<std::string> failing_value_name_;
};

}  // namespace kestrova
