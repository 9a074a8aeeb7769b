// The registry port's behaviour, checked on the in-memory registry everywhere and on the system's
// registry in the Windows build, so that the in-memory one stays a faithful stand-in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_registry.h"

#ifdef _WIN32
#include <windows.h>

#include "storage/registry_win32.h"
#endif

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A registry and a scratch key path below HKEY_CURRENT_USER that the tests may fill.
struct RegistryUnderTest {
  // Ends up as the last part of each test's name, so gtest needs it unique within the list and
  // made only of letters, digits and underscores.
  std::string name;
  // A factory rather than an instance: rows are copied into gtest's parameter list, and each test
  // must start with a registry of its own.
  std::function<std::unique_ptr<Registry>()> make;
  // Called before make as well as after the test, so it has to reach the backing store without a
  // registry object.
  std::function<void(const std::string& scratch)> remove_scratch;
};

std::vector<RegistryUnderTest> Registries() {
  std::vector<RegistryUnderTest> all = {
      {"memory", [] { return std::make_unique<MemoryRegistry>(); }, [](const std::string&) {}},
  };
#ifdef _WIN32
  // These keys outlive the process, hence the real deletion. Its result is dropped because the
  // tree is normally absent before a test, which is no failure.
  all.push_back(
      {"win32", [] { return std::make_unique<Win32Registry>(); },
       [](const std::string& scratch) { RegDeleteTreeA(HKEY_CURRENT_USER, scratch.c_str()); }});
#endif
  return all;
}

class RegistryPort : public ::testing::TestWithParam<RegistryUnderTest> {
 protected:
  void SetUp() override {
    scratch_ = "Software\\KestrovaUnitTests\\" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised test's name has a slash before the row name, so
    // "ValuesKeepTheirTypeAndExactBytes/memory" gives a key ending in
    // "ValuesKeepTheirTypeAndExactBytes_memory". Each test and row thus has its own scratch key.
    for (char& c : scratch_) {
      if (c == '/') c = '_';
    }
    // Clears what an interrupted run may have left; otherwise a stale "A" would break the first
    // expectation about absent keys.
    GetParam().remove_scratch(scratch_);
    registry_ = GetParam().make();
    root_ = registry_->CurrentUser();
    // A fatal failure here skips the test body but still runs TearDown, where resetting an empty
    // pointer does nothing.
    ASSERT_TRUE(root_);
    scratch_key_ = root_->CreateSubKey(scratch_);
    ASSERT_TRUE(scratch_key_);
  }
  void TearDown() override {
    // Both handles are closed before the tree is removed, so the deletion never runs under a key
    // this fixture still holds.
    scratch_key_.reset();
    root_.reset();
    GetParam().remove_scratch(scratch_);
  }

  std::string scratch_;
  // Declared before the keys: members are destroyed in reverse order, so the registry outlives any
  // key still held.
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<RegistryKey> root_;
  std::unique_ptr<RegistryKey> scratch_key_;
};

TEST_P(RegistryPort, KeysAreCreatedWithTheirParentsAndFoundWithoutRegardToCase) {
  EXPECT_FALSE(scratch_key_->OpenSubKey("A"));
  auto created = scratch_key_->CreateSubKey("A\\B\\C");
  ASSERT_TRUE(created);
  EXPECT_TRUE(scratch_key_->OpenSubKey("A"));
  EXPECT_TRUE(scratch_key_->OpenSubKey("a\\b\\c"));
  // The same key reached from the root by its full path, which shows that subkey paths are
  // relative to the handle used.
  EXPECT_TRUE(root_->OpenSubKey(scratch_ + "\\A\\B"));
  EXPECT_FALSE(scratch_key_->OpenSubKey("A\\X"));
  // Creating an existing key opens it: a value set through one handle shows through the other.
  auto again = scratch_key_->CreateSubKey("A\\b\\C");
  ASSERT_TRUE(again);
  ASSERT_TRUE(created->SetValue("v", RegistryType::kDword, Bytes{5, 0, 0, 0}));
  const auto value = again->QueryValue("V");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->data, (Bytes{5, 0, 0, 0}));
  // The empty path is the key itself.
  auto self = scratch_key_->OpenSubKey("");
  ASSERT_TRUE(self);
  EXPECT_TRUE(self->OpenSubKey("A"));
}

TEST_P(RegistryPort, ValuesKeepTheirTypeAndExactBytes) {
  struct Case {
    const char* name;
    RegistryType type;
    Bytes data;
  };
  const Case cases[] = {
      {"text with NUL", RegistryType::kSz, {'a', 'b', 0}},
      {"text without NUL", RegistryType::kSz, {'a', 'b'}},
      {"embedded NUL", RegistryType::kSz, {'a', 0, 'b', 0}},
      {"empty text", RegistryType::kSz, {}},
      {"expandable", RegistryType::kExpandSz, {'%', 'X', '%', 0}},
      {"dword", RegistryType::kDword, {1, 2, 3, 4}},
      {"binary", RegistryType::kBinary, {0, 255, 7}},
      {"empty binary", RegistryType::kBinary, {}},
      {"", RegistryType::kSz, {'d', 0}},  // the key's default value
  };
  // All values are written before any is read back, so a name that overwrote another one's value
  // would show in the second loop.
  for (const Case& c : cases) {
    ASSERT_TRUE(scratch_key_->SetValue(c.name, c.type, c.data)) << c.name;
  }
  for (const Case& c : cases) {
    const auto value = scratch_key_->QueryValue(c.name);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(value->type, c.type) << c.name;
    EXPECT_EQ(value->data, c.data) << c.name;
  }
  // Setting again replaces type and data; names compare without case.
  ASSERT_TRUE(scratch_key_->SetValue("DWORD", RegistryType::kSz, Bytes{'7', 0}));
  // The old data had four bytes and the new has two, so a leftover tail would make the comparison
  // fail.
  const auto replaced = scratch_key_->QueryValue("dword");
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->type, RegistryType::kSz);
  EXPECT_EQ(replaced->data, (Bytes{'7', 0}));
  EXPECT_FALSE(scratch_key_->QueryValue("absent").has_value());
}

TEST_P(RegistryPort, ValueNamesLongerThanTheSystemAllowsAreRefused) {
  const std::string long_value(MemoryRegistry::kMaxValueNameLength + 1, 'v');
  EXPECT_FALSE(scratch_key_->SetValue(long_value, RegistryType::kSz, Bytes{0}));
  EXPECT_FALSE(scratch_key_->QueryValue(long_value).has_value());
}

// Runs every TEST_P once per row, under names such as
// Registries/RegistryPort.ValuesKeepTheirTypeAndExactBytes/memory.
INSTANTIATE_TEST_SUITE_P(Registries, RegistryPort, ::testing::ValuesIn(Registries()),
                         [](const auto& row) { return row.param.name; });

TEST(MemoryRegistry, KeyNamesLongerThanWindowsAllowsAreRefused) {
  // Windows refuses key names over 255 characters; Wine does not, so this is checked here only.
  MemoryRegistry registry;
  auto root = registry.CurrentUser();
  const std::string long_key(MemoryRegistry::kMaxKeyNameLength + 1, 'k');
  EXPECT_FALSE(root->CreateSubKey(long_key));
  // The limit applies to each component of a path, so a short first one does not help.
  EXPECT_FALSE(root->CreateSubKey("A\\" + long_key));
  // Exactly the maximum length is accepted: the limit is inclusive.
  EXPECT_TRUE(root->CreateSubKey(std::string(MemoryRegistry::kMaxKeyNameLength, 'k')));
}

TEST(MemoryRegistry, RefusedAccessAndOpenKeysAreVisibleToTests) {
  MemoryRegistry registry;
  registry.DenyOpen("Software\\Locked");
  registry.DenySetValue("Software\\ReadOnly");
  {
    auto root = registry.CurrentUser();
    EXPECT_FALSE(root->OpenSubKey("Software\\Locked"));
    EXPECT_FALSE(root->CreateSubKey("Software\\Locked"));
    auto read_only = root->OpenSubKey("Software\\ReadOnly");
    ASSERT_TRUE(read_only);
    EXPECT_FALSE(read_only->SetValue("v", RegistryType::kSz, Bytes{0}));
    // Counts root and read_only; the refused open and create left no handle behind. Leaving the
    // scope closes both.
    EXPECT_EQ(registry.open_keys(), 2);
  }
  EXPECT_EQ(registry.open_keys(), 0);
}

}  // namespace
}  // namespace kestrova
