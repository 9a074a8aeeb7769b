/*
 * Keeps integers, booleans and strings as registry text. Reads go through ReadText, which yields
 * nullopt for an absent value, and the typed readers then put the caller's default in its place;
 * writes turn the value into text first and end in WriteText. Each operation starts again from the
 * current-user root, and the key objects it opened are released when it returns. Absence is
 * therefore an ordinary result for a read, while a wrong value type or a failed write throws
 * RegistryError.
 */
#include "storage/settings_store.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "text/format.h"

namespace kestrova {
namespace {

// The base key, opened for full access and created when absent, as every operation starts.
std::unique_ptr<RegistryKey> OpenBaseKey(Registry& registry, std::string_view base_key) {
  // A missing root and a base key that cannot be opened both come back as null: reads take that as
  // an absent value, writes as an error.
  const std::unique_ptr<RegistryKey> root = registry.CurrentUser();
  return root ? root->CreateSubKey(base_key) : nullptr;
}

// The value's text, or nullopt when the base key, the section or the value is not there.
std::optional<std::string> ReadText(Registry& registry, std::string_view base_key,
                                    std::string_view section, std::string_view name) {
  const std::unique_ptr<RegistryKey> base = OpenBaseKey(registry, base_key);
  if (!base) return std::nullopt;
  const std::unique_ptr<RegistryKey> key = base->OpenSubKey(section);  // a read creates nothing
  if (!key) return std::nullopt;
  const std::optional<RegistryValue> value = key->QueryValue(name);
  if (!value) return std::nullopt;
  return StoredValueText(*value, name);
}

void WriteText(Registry& registry, std::string_view base_key, std::string_view section,
               std::string_view name, std::string_view text) {
  const std::unique_ptr<RegistryKey> base = OpenBaseKey(registry, base_key);
  // Only builds the error, so both failure points below share one message; it names the section
  // even when the base key is what failed.
  const auto create_failed = [&] {
    return RegistryError(FormatText("Failed to create key %s", {section}));
  };
  if (!base) throw create_failed();
  // Opening is tried first, so an existing section is not created again.
  if (!base->OpenSubKey(section) && !base->CreateSubKey(section)) throw create_failed();
  const std::unique_ptr<RegistryKey> key = base->OpenSubKey(section);
  if (!key) return;
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);  // stored with its terminating NUL: length + 1
  if (!key->SetValue(name, RegistryType::kSz, data)) {
    throw RegistryError(FormatText("Failed to set data for '%s'", {name}));
  }
}

}  // namespace

std::optional<std::int32_t> ParseStoredInteger(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so "12 " leaves stop before end and
  // is refused; "2147483648" sets an out-of-range error. A leading '-' is accepted, a leading '+'
  // or blank is not.
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

std::string StoredIntegerText(std::int32_t value) {
  return FormatText("%d", {value});
}

std::string StoredBoolText(bool value) {
  return value ? "1" : "0";
}

std::string StoredValueText(const RegistryValue& value, std::string_view name) {
  // Tested before the type, so a value without data gives empty text whatever its type, rather
  // than the type error.
  if (value.data.empty()) return {};
  if (value.type != RegistryType::kSz && value.type != RegistryType::kExpandSz) {
    throw RegistryError(FormatText("Invalid data type for '%s'", {name}));
  }
  // Data without a NUL is taken whole, since find then returns the end. The bytes '4' '2' 0 'x'
  // give "42".
  const auto end = std::find(value.data.begin(), value.data.end(), std::uint8_t{0});
  return std::string(value.data.begin(), end);
}

std::int32_t RegReadInteger(Registry& registry, std::string_view base_key, std::string_view section,
                            std::string_view name, std::int32_t default_value) {
  const std::optional<std::string> text = ReadText(registry, base_key, section, name);
  if (!text) return default_value;
  // Text that is no valid integer counts like an absent value: "abc" or an empty text gives the
  // default.
  return ParseStoredInteger(*text).value_or(default_value);
}

bool RegReadBool(Registry& registry, std::string_view base_key, std::string_view section,
                 std::string_view name, bool default_value) {
  // The default travels as 1 or 0 and is compared like a stored number. With default true, a
  // stored "0" gives false, while "yes" does not parse and gives true.
  return RegReadInteger(registry, base_key, section, name, default_value ? 1 : 0) != 0;
}

std::string RegReadString(Registry& registry, std::string_view base_key, std::string_view section,
                          std::string_view name, std::string_view default_value) {
  // Only an absent value takes the default; a value stored as empty text is returned empty.
  return ReadText(registry, base_key, section, name).value_or(std::string(default_value));
}

void RegWriteInteger(Registry& registry, std::string_view base_key, std::string_view section,
                     std::string_view name, std::int32_t value) {
  WriteText(registry, base_key, section, name, StoredIntegerText(value));
}

void RegWriteBool(Registry& registry, std::string_view base_key, std::string_view section,
                  std::string_view name, bool value) {
  WriteText(registry, base_key, section, name, StoredBoolText(value));
}

void RegWriteString(Registry& registry, std::string_view base_key, std::string_view section,
                    std::string_view name, std::string_view value) {
  WriteText(registry, base_key, section, name, value);
}

}  // namespace kestrova
