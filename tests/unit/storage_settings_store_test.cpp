/*
 * Exercises SettingsStore over an in-memory registry: typed writes become text values below a base
 * key, and typed reads turn them back or return the caller's default when nothing is stored. The
 * store works on the registry given to its constructor, so a test can prepare or inspect the same
 * data directly. The base key is set before the sections that should lie below it are used.
 * Failures arrive as RegistryError, and the repeated checks that open_keys() is zero show that
 * handles are closed on success and failure alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "storage/settings_store.h"
#include "support/memory_registry.h"

namespace kestrova {
namespace {

TEST(SettingsReg, ComponentWorksBelowAnyBaseKeyAndHoldsNothingOpen) {
  MemoryRegistry registry;
  SettingsStore settings(registry);
  EXPECT_EQ(settings.BaseKey(), "");  // no default
  settings.SetBaseKey("Software\\Other");
  settings.WriteInteger("A\\B", "N", -7);
  settings.WriteBool("A\\B", "Flag", true);
  settings.WriteString("A\\B", "Text", "hello");
  EXPECT_EQ(registry.open_keys(), 0);
  // The base key and the section are joined into one path, and the write created the missing
  // levels.
  EXPECT_TRUE(registry.KeyExists("Software\\Other\\A\\B"));
  EXPECT_EQ(settings.ReadInteger("a\\b", "n", 0), -7);  // names compare without case
  EXPECT_TRUE(settings.ReadBool("A\\B", "Flag", false));
  EXPECT_EQ(settings.ReadString("A\\B", "Text", "x"), "hello");
  // The free function takes the base key as an argument and finds the value the store wrote.
  EXPECT_EQ(RegReadInteger(registry, "Software\\Other", "A\\B", "N", 0), -7);

  // An empty base key is HKEY_CURRENT_USER itself.
  SettingsStore top(registry);
  top.WriteInteger("Section", "V", 1);
  EXPECT_TRUE(registry.Get("Section", "V").has_value());
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST(SettingsReg, ReadsGiveTheDefaultWithoutCreatingAnything) {
  MemoryRegistry registry;
  SettingsStore settings(registry);
  settings.SetBaseKey("Software");
  EXPECT_EQ(settings.ReadInteger("Missing\\Section", "V", 42), 42);
  // Asked with both defaults, so a read that returned a fixed answer would fail one of the two.
  EXPECT_FALSE(settings.ReadBool("Missing\\Section", "V", false));
  EXPECT_TRUE(settings.ReadBool("Missing\\Section", "V", true));
  EXPECT_EQ(settings.ReadString("Missing\\Section", "V", "dflt"), "dflt");
  EXPECT_FALSE(registry.KeyExists("Software\\Missing"));
  registry.PutText("Software\\S", "Other", "1");
  // Here the section exists and only the value is missing, which gives the default just as a
  // missing section does.
  EXPECT_EQ(settings.ReadInteger("S", "Absent", -3), -3);
  EXPECT_EQ(settings.ReadString("S", "Absent", ""), "");
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST(SettingsReg, ValuesAreStoredAsTextWithTheirNul) {
  MemoryRegistry registry;
  SettingsStore settings(registry);
  settings.SetBaseKey("Software");
  struct Case {
    const char* name;
    // A std::string rather than a C string, so that embedded and final NULs count in the
    // comparison.
    std::string expected;
  };
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int literal.
  settings.WriteInteger("S", "Int", -2147483647 - 1);
  settings.WriteInteger("S", "Zero", 0);
  settings.WriteBool("S", "True", true);
  settings.WriteBool("S", "False", false);
  settings.WriteString("S", "Text", std::string("a\0b", 3));  // written as given, NUL and all
  using namespace std::string_literals;
  const Case cases[] = {
      {"Int", "-2147483648\0"s}, {"Zero", "0\0"s},    {"True", "1\0"s},
      {"False", "0\0"s},         {"Text", "a\0b\0"s},
  };
  for (const Case& c : cases) {
    const auto value = registry.Get("Software\\S", c.name);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(value->type, RegistryType::kSz) << c.name;
    EXPECT_EQ(std::string(value->data.begin(), value->data.end()), c.expected) << c.name;
  }
  EXPECT_EQ(settings.ReadString("S", "Text", ""), "a");  // a read stops at the first NUL
}

TEST(SettingsReg, ErrorsCarryTheirMessage) {
  MemoryRegistry registry;
  SettingsStore settings(registry);
  settings.SetBaseKey("Software");
  // The bytes spell a valid "7", so only the value's type can cause the errors expected below.
  registry.Put("Software\\S", "Bin", RegistryType::kBinary, std::vector<std::uint8_t>{'7', 0});
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  const std::string long_key(MemoryRegistry::kMaxKeyNameLength + 1, 'k');
  const std::string long_value(MemoryRegistry::kMaxValueNameLength + 1, 'v');
  // The create message names the section as the caller gave it, without the base key "Software".
  const Case cases[] = {
      {"read integer", [&] { settings.ReadInteger("S", "Bin", 0); }, "Invalid data type for 'Bin'"},
      {"read bool", [&] { settings.ReadBool("S", "Bin", false); }, "Invalid data type for 'Bin'"},
      {"read string", [&] { settings.ReadString("S", "Bin", ""); }, "Invalid data type for 'Bin'"},
      {"create", [&] { settings.WriteInteger("S\\" + long_key, "V", 1); },
       "Failed to create key S\\" + long_key},
      {"set", [&] { settings.WriteString("S", long_value, "x"); },
       "Failed to set data for '" + long_value + "'"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally. An exception of another type leaves the loop
      // and fails the test.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const RegistryError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    // Checked after unwinding, so a handle leaked on the error path would be counted.
    EXPECT_EQ(registry.open_keys(), 0) << c.what;
  }
}

}  // namespace
}  // namespace kestrova
