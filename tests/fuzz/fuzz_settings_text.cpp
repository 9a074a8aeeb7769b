// The settings' text rules on arbitrary stored values and numbers: a read of any type and bytes
// gives the default, the text up to its first NUL, or the "Invalid data type" error, exactly as
// the rules say; every integer and boolean written reads back the same and is stored as its
// decimal text with a terminating NUL; and the integer conversion agrees with a plain reference.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "storage/settings_store.h"
#include "support/memory_registry.h"

namespace {

using kestrova::RegistryType;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The rule as written: an optional minus, one or more decimal digits, nothing else, within the
// signed 32-bit range.
std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 32) value = std::int64_t{1} << 32;  // out of range anyway
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

constexpr std::string_view kBase = "Software";
constexpr std::string_view kSection = "Tarnwick\\Kestrova";
constexpr std::string_view kKeyPath = "Software\\Tarnwick\\Kestrova";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  // Bytes 0..3: an integer to write; byte 4: the stored type; 5..8: a default; the rest: the data.
  std::int32_t number = 0, fallback = 0;
  std::memcpy(&number, data, 4);
  std::memcpy(&fallback, data + 5, 4);
  const auto type = static_cast<RegistryType>(data[4] % 12);
  const std::span<const std::uint8_t> stored(data + 9, size - 9);
  const std::string_view stored_text(reinterpret_cast<const char*>(stored.data()), stored.size());

  Check(kestrova::ParseStoredInteger(stored_text) == ReferenceInteger(stored_text));

  kestrova::MemoryRegistry registry;
  kestrova::SettingsStore settings(registry);
  settings.SetBaseKey(std::string(kBase));

  // Reading whatever is stored.
  registry.Put(kKeyPath, "Value", type, stored);
  const bool text_type = type == RegistryType::kSz || type == RegistryType::kExpandSz;
  const bool raises = !stored.empty() && !text_type;
  const std::string text(stored_text.substr(0, stored_text.find('\0')));
  const std::string expected_text = stored.empty() ? std::string() : text;
  try {
    const std::int32_t integer = settings.ReadInteger(kSection, "Value", fallback);
    Check(!raises);
    Check(integer == ReferenceInteger(expected_text).value_or(fallback));
    const bool flag = settings.ReadBool(kSection, "Value", (fallback & 1) != 0);
    Check(flag == (ReferenceInteger(expected_text).value_or(fallback & 1) != 0));
    Check(settings.ReadString(kSection, "Value", "default") == expected_text);
  } catch (const kestrova::RegistryError& error) {
    Check(raises);
    Check(std::string_view(error.what()) == "Invalid data type for 'Value'");
  }

  // Round trips of what the program writes.
  settings.WriteInteger(kSection, "Number", number);
  Check(settings.ReadInteger(kSection, "Number", number ^ 1) == number);
  const auto value = registry.Get(kKeyPath, "Number");
  const std::string decimal = std::to_string(number);
  Check(value && value->type == RegistryType::kSz && value->data.size() == decimal.size() + 1 &&
        value->data.back() == 0 &&
        std::memcmp(value->data.data(), decimal.data(), decimal.size()) == 0);
  const bool flag = (number & 1) != 0;
  settings.WriteBool(kSection, "Flag", flag);
  Check(settings.ReadBool(kSection, "Flag", !flag) == flag);
  settings.WriteString(kSection, "Text", text);
  Check(settings.ReadString(kSection, "Text", "x") == text);
  Check(registry.open_keys() == 0);
  return 0;
}
