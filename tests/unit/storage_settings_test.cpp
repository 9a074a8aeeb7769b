/*
 * Runs the restore and the save of a window's settings against a registry held in memory, with
 * plain arrays in place of the window's controls. A restore takes text from the registry through
 * the SettingsStore into SetValue and SetUserEmail; a save takes each control's number from Value
 * and stores it as text. One table ties the two sides together: a setting's control number is its
 * place in the table, and FakeControls works out the array and the slot from it. The email travels
 * apart from the table: the restore reads it, but WriteEmailSetting stores it, not the save.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "storage/settings.h"
#include "support/memory_registry.h"

namespace kestrova {
namespace {

// The full path as the registry sees it. The store works below its base key, so its error messages
// name only the part after "Software".
constexpr std::string_view kSection = "Software\\Tarnwick\\Kestrova";

// Settings like the window's: nine colours, six limits, three sliders and seven ticks, in the
// window's order; `control` numbers them from 0 in that order.
const std::vector<Setting>& WindowLikeSettings() {
  // The names are a static of their own, complete before the settings are built from them. A
  // value_name that only refers to its text therefore stays valid as long as the settings do.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int i = 1; i <= 9; ++i) out.push_back("Color" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) out.push_back("Position" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) out.push_back("TrackBar" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) out.push_back("Check" + std::to_string(i));
    return out;
  }();
  static const std::vector<Setting> settings = [] {
    std::vector<Setting> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Indexes 0 to 8 are colours, 9 to 17 are numbers (six limits, then three sliders) and 18 to
      // 24 are ticks. So TrackBar3 at 17 is still a number and Check1 at 18 is the first tick.
      const SettingType type = i < 9     ? SettingType::kColor
                               : i >= 18 ? SettingType::kBool
                                         : SettingType::kInteger;
      out.push_back({names[i], type, static_cast<int>(i)});
    }
    return out;
  }();
  return settings;
}

// The window's controls with their initial states; remembers every change made through the port.
struct FakeControls : SettingsControls {
  std::string email;
  // The first save is expected to write exactly these initial states, so a change here also
  // changes the expected texts in FirstCloseWritesTheTwentyFiveValuesAsText and the literal
  // defaults in other tests.
  std::array<std::int32_t, 9> colors = {128,   8421376,  32896,    255,     65280,
                                        65535, 10485760, 16777215, 12632256};
  std::array<std::int32_t, 6> up_downs = {49, -20, 19, -19, 20, -20};
  std::array<std::int32_t, 3> track_bars = {150, 0, 320};
  std::array<bool, 7> checks = {true, true, false, false, false, false, false};
  // Holds one name per setter call, in call order, even when the value set equals the old one.
  std::vector<std::string> changes;

  std::string UserEmail() override { return email; }
  void SetUserEmail(const std::string& e) override {
    email = e;
    changes.push_back("Email");
  }
  // Subtracts the sizes of the groups before it to find the slot: control 16 is track_bars[1],
  // control 22 is checks[4]. A control number past 24, or a negative one turned into a huge
  // size_t, ends in checks.at and throws instead of reading a wrong slot.
  std::int32_t Value(const Setting& setting) override {
    const auto i = static_cast<std::size_t>(setting.control);
    if (i < 9) return colors.at(i);
    if (i < 15) return up_downs.at(i - 9);
    if (i < 18) return track_bars.at(i - 15);
    return checks.at(i - 18) ? 1 : 0;
  }
  void SetValue(const Setting& setting, std::int32_t value) override {
    const auto i = static_cast<std::size_t>(setting.control);
    if (i < 9) {
      colors.at(i) = value;
    } else if (i < 15) {
      up_downs.at(i - 9) = value;
    } else if (i < 18) {
      track_bars.at(i - 15) = value;
    } else {
      // A tick must arrive already reduced to 0 or 1. A stored "2" handed over as 2 would fail
      // here, although the line below would accept it.
      EXPECT_TRUE(value == 0 || value == 1) << setting.value_name << " is a tick";
      checks.at(i - 18) = value != 0;
    }
    changes.push_back(std::string(setting.value_name));
  }
};

// The restore and the save over the window-like settings.
std::optional<std::string> RestoreSettings(SettingsStore& store, SettingsControls& controls) {
  // The qualified name picks the function under test, not this helper of the same name in the
  // unnamed namespace.
  return kestrova::RestoreSettings(store, WindowLikeSettings(), controls);
}
std::optional<std::string> SaveSettings(SettingsStore& store, SettingsControls& controls) {
  return kestrova::SaveSettings(store, WindowLikeSettings(), controls);
}

// The framework builds a new fixture for each test, so every test starts with an empty registry.
class SavedSettings : public ::testing::Test {
 protected:
  SavedSettings() { settings.SetBaseKey(std::string(kSettingsBaseKey)); }

  std::string StoredText(std::string_view name) {
    const auto value = registry.Get(kSection, name);
    if (!value) return "<absent>";
    EXPECT_EQ(value->type, RegistryType::kSz) << name;
    EXPECT_FALSE(value->data.empty()) << name;
    EXPECT_EQ(value->data.back(), 0) << name << ": stored with its terminating NUL";
    return std::string(value->data.begin(), value->data.end() - 1);
  }

  // Declared before the store, which is constructed from it and must be destroyed first.
  MemoryRegistry registry;
  SettingsStore settings{registry};
  FakeControls initial;  // never changed: the initial states to compare with
};

TEST_F(SavedSettings, NothingStoredLeavesEveryControlAndWritesNothing) {
  FakeControls controls;
  EXPECT_EQ(RestoreSettings(settings, controls), std::nullopt);
  EXPECT_EQ(controls.email, "");
  EXPECT_EQ(controls.colors, initial.colors);
  EXPECT_EQ(controls.up_downs, initial.up_downs);
  EXPECT_EQ(controls.track_bars, initial.track_bars);
  EXPECT_EQ(controls.checks, initial.checks);
  // Looks at the parent of the section, so a restore that created even part of the path would be
  // noticed.
  EXPECT_FALSE(registry.KeyExists("Software\\Tarnwick"));
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST_F(SavedSettings, FirstCloseWritesTheTwentyFiveValuesAsText) {
  FakeControls controls;
  EXPECT_EQ(SaveSettings(settings, controls), std::nullopt);
  const std::pair<const char*, const char*> expected[] = {
      {"Color1", "128"},      {"Color2", "8421376"}, {"Color3", "32896"},    {"Color4", "255"},
      {"Color5", "65280"},    {"Color6", "65535"},   {"Color7", "10485760"}, {"Color8", "16777215"},
      {"Color9", "12632256"}, {"Position1", "49"},   {"Position2", "-20"},   {"Position3", "19"},
      {"Position4", "-19"},   {"Position5", "20"},   {"Position6", "-20"},   {"TrackBar1", "150"},
      {"TrackBar2", "0"},     {"TrackBar3", "320"},  {"Check1", "1"},        {"Check2", "1"},
      {"Check3", "0"},        {"Check4", "0"},       {"Check5", "0"},        {"Check6", "0"},
      {"Check7", "0"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(StoredText(name), text) << name;
  EXPECT_EQ(registry.ValueCount(kSection), 25u);  // "Email" is not written at close
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST_F(SavedSettings, SavedSettingsComeBackOnTheNextStart) {
  FakeControls before;
  // Each value here and in the three arrays below differs from the initial state of its slot, so a
  // control the restore skipped would show. 0x00FFFFFF is the largest colour accepted.
  before.colors = {1, 2, 3, 4, 5, 6, 7, 8, 0x00FFFFFF};
  before.up_downs = {-100, 100, 0, -1, 1, 7};
  before.track_bars = {0, 37, 500};
  before.checks = {false, false, true, true, true, true, true};
  ASSERT_EQ(SaveSettings(settings, before), std::nullopt);
  ASSERT_EQ(WriteEmailSetting(settings, "rider@example.org"), std::nullopt);

  FakeControls after;
  ASSERT_EQ(RestoreSettings(settings, after), std::nullopt);
  EXPECT_EQ(after.email, "rider@example.org");
  EXPECT_EQ(after.colors, before.colors);
  EXPECT_EQ(after.up_downs, before.up_downs);
  EXPECT_EQ(after.track_bars, before.track_bars);
  EXPECT_EQ(after.checks, before.checks);
  // The restore visits the controls in this order.
  std::vector<std::string> order = {"Email"};
  for (int i = 1; i <= 9; ++i) order.push_back("Color" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) order.push_back("Position" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) order.push_back("TrackBar" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) order.push_back("Check" + std::to_string(i));
  // Comparing the whole list also proves that each of the 26 setters' calls came once and that
  // nothing else was set.
  EXPECT_EQ(after.changes, order);
}

TEST_F(SavedSettings, StoredTextsConvertStrictlyAndOtherwiseKeepTheControl) {
  struct Case {
    std::string stored;   // the value's bytes as stored, REG_SZ
    std::int32_t limit1;  // what the first limit (initially 49) shows after the restore
  };
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the strings: "255\0"s is four bytes long. "12\0" and "34\0"
  // are separate literals because "\034" in one piece would be a single octal escape. The smallest
  // int32 is written as a subtraction because 2147483648 does not fit an int. Leading zeros do not
  // mean octal: "007" is 7.
  const Case cases[] = {
      {"255\0"s, 255},
      {"-2147483648\0"s, -2147483647 - 1},
      {"2147483647\0"s, 2147483647},
      {"007\0"s, 7},
      {"300"s, 300},  // no terminating NUL: the whole data is the text
      {"12\0"
       "34\0"s,
       12},         // the text ends at its first NUL
      {""s, 49},    // no data at all: empty text
      {"\0"s, 49},  // empty text
      {"abc\0"s, 49},
      {"2147483648\0"s, 49},  // overflow
      {"-2147483649\0"s, 49},
      {" 5\0"s, 49},
      {"5 \0"s, 49},
      {"+5\0"s, 49},
      {"0x10\0"s, 49},
      {"$10\0"s, 49},
      {"1.5\0"s, 49},
      {"-\0"s, 49},
  };
  for (const Case& c : cases) {
    // Puts raw bytes, so that each case decides for itself whether there is a terminating NUL.
    registry.Put(
        kSection, "Position1", RegistryType::kSz,
        std::span(reinterpret_cast<const std::uint8_t*>(c.stored.data()), c.stored.size()));
    FakeControls controls;
    // Text that is no number is not an error: the restore succeeds and the control keeps its 49.
    EXPECT_EQ(RestoreSettings(settings, controls), std::nullopt) << c.stored;
    EXPECT_EQ(controls.up_downs[0], c.limit1) << "stored '" << c.stored << "'";
  }
}

TEST_F(SavedSettings, TickBoxesAreTrueForAnyNonZeroNumber) {
  struct Case {
    const char* stored;
    bool initial;
    bool checked;
  };
  // "yes" is tried over both states, since over one alone a restore that forced that state would
  // pass too.
  const Case cases[] = {
      {"2", false, true},  {"-1", false, true},   {"1", false, true}, {"0", true, false},
      {"yes", true, true}, {"yes", false, false}, {"", true, true},  // no number: unchanged
  };
  for (const Case& c : cases) {
    registry.PutText(kSection, "Check1", c.stored);
    FakeControls controls;
    controls.checks[0] = c.initial;
    ASSERT_EQ(RestoreSettings(settings, controls), std::nullopt);
    EXPECT_EQ(controls.checks[0], c.checked) << c.stored << " over " << c.initial;
  }
}

TEST_F(SavedSettings, SettingsReachTheControlsAsStoredForThemToLimit) {
  // The track bar and the up-down keep values inside their own ranges; the store hands them over
  // unchanged, so that a position too large for 16 bits is not wrapped on the way.
  registry.PutText(kSection, "TrackBar3", "900");
  // Cut to 16 bits, 70000 would arrive as 70000 - 65536 = 4464.
  registry.PutText(kSection, "Position1", "70000");
  registry.PutText(kSection, "TrackBar2", "12345");
  FakeControls controls;
  ASSERT_EQ(RestoreSettings(settings, controls), std::nullopt);
  EXPECT_EQ(controls.track_bars[2], 900);
  EXPECT_EQ(controls.track_bars[1], 12345);
  EXPECT_EQ(controls.up_downs[0], 70000);
}

// The texts hold no % references, so this covers the acceptance of the type and not any expansion.
TEST_F(SavedSettings, ExpandableTextReadsLikeText) {
  registry.PutText(kSection, "Email", "me@example.org", RegistryType::kExpandSz);
  registry.PutText(kSection, "Color2", "42", RegistryType::kExpandSz);
  FakeControls controls;
  ASSERT_EQ(RestoreSettings(settings, controls), std::nullopt);
  EXPECT_EQ(controls.email, "me@example.org");
  EXPECT_EQ(controls.colors[1], 42);
}

TEST_F(SavedSettings, AValueOfAnotherTypeIsNamedAndEveryOtherOneIsStillRestored) {
  const std::vector<std::pair<const char*, RegistryType>> cases = {
      {"Color1", RegistryType::kDword},   {"TrackBar2", RegistryType::kBinary},
      {"Check7", RegistryType::kMultiSz}, {"Email", RegistryType::kDword},
      {"Email", RegistryType::kQword},
  };
  for (const auto& [name, type] : cases) {
    // A registry for each case, so that the wrong type put by one case does not linger into the
    // next.
    MemoryRegistry fresh;
    SettingsStore fresh_settings(fresh);
    fresh_settings.SetBaseKey("Software");
    fresh.PutText(kSection, "Email", "old@example.org");
    for (int i = 1; i <= 9; ++i) fresh.PutText(kSection, "Color" + std::to_string(i), "7");
    fresh.PutText(kSection, "Check7", "1");
    // Replaces the good text put above, or adds the value in the case of TrackBar2. The data must
    // not be empty, because an empty value of a wrong type reads as empty text without an error.
    fresh.Put(kSection, name, type, std::vector<std::uint8_t>{1, 0, 0, 0});
    FakeControls controls;
    std::vector<std::string> unreadable;
    const auto error =
        kestrova::RestoreSettings(fresh_settings, WindowLikeSettings(), controls, &unreadable);
    // The error is returned although the restore went on to the end; the checks below show both.
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_EQ(*error, "Invalid data type for '" + std::string(name) + "'");
    EXPECT_EQ(unreadable, std::vector<std::string>{name});
    // The value read wrong keeps its control's state; all the others come back.
    const std::string bad = name;
    EXPECT_EQ(controls.email, bad == "Email" ? "" : "old@example.org") << name;
    EXPECT_EQ(controls.colors[0], bad == "Color1" ? initial.colors[0] : 7) << name;
    EXPECT_EQ(controls.colors[8], 7) << name;
    // Check7 starts unticked and is stored as "1", so it is ticked unless it is the bad value
    // itself.
    EXPECT_EQ(controls.checks[6], bad != "Check7") << name;
    EXPECT_EQ(fresh.open_keys(), 0) << name;
  }
}

// The range is 0 to 2^24 - 1 = 16777215, and the cases lie on both sides of each end. An outside
// number is well-formed text, so it gives no error, just the initial 128.
TEST_F(SavedSettings, AColourOutsideTwentyFourBitsReadsAsTheDefault) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"-1", initial.colors[0]},
      {"16777216", initial.colors[0]},
      {"16777215", 16777215},
      {"0", 0},
  };
  for (const auto& [text, expected] : cases) {
    registry.PutText(kSection, "Color1", text);
    FakeControls controls;
    EXPECT_EQ(RestoreSettings(settings, controls), std::nullopt);
    EXPECT_EQ(controls.colors[0], expected) << text;
  }
}

TEST_F(SavedSettings, OneSettingIsWrittenAsTheSaveWritesIt) {
  FakeControls controls;
  controls.colors[2] = 255;
  controls.checks[4] = true;
  EXPECT_EQ(
      WriteSetting(settings, WindowLikeSettings()[2], controls.Value(WindowLikeSettings()[2])),
      std::nullopt);
  // Index 22 is Check5, 18 + 4. The 7 is stored as "1", the same text a save gives for a set tick.
  EXPECT_EQ(WriteSetting(settings, WindowLikeSettings()[22], 7), std::nullopt);
  EXPECT_EQ(StoredText("Color3"), "255");
  EXPECT_EQ(StoredText("Check5"), "1");
  EXPECT_EQ(StoredText("Color1"), "<absent>");
}

TEST_F(SavedSettings, AnEmptyValueOfAnyTypeReadsAsEmptyText) {
  registry.Put(kSection, "Color3", RegistryType::kDword, {});
  FakeControls controls;
  EXPECT_EQ(RestoreSettings(settings, controls), std::nullopt);
  // The colour keeps its initial state, as with any text that is no number.
  EXPECT_EQ(controls.colors[2], 32896);
}

TEST_F(SavedSettings, AFailedWriteStopsTheSaveAndSaysWhich) {
  registry.FailSetValueNamed("Position3");
  FakeControls controls;
  const auto error = SaveSettings(settings, controls);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "Failed to set data for 'Position3'");
  EXPECT_EQ(StoredText("Position2"), "-20");
  EXPECT_EQ(StoredText("Position3"), "<absent>");
  EXPECT_EQ(StoredText("Check1"), "<absent>");
  // The nine colours and the first two limits come before Position3 in the table. They stay
  // stored: a failed save does not undo what it wrote.
  EXPECT_EQ(registry.ValueCount(kSection), 9u + 2u);
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST_F(SavedSettings, ASectionThatCannotBeCreatedIsReported) {
  registry.DenyOpen(kSection);
  FakeControls controls;
  EXPECT_EQ(SaveSettings(settings, controls), "Failed to create key Tarnwick\\Kestrova");
  EXPECT_EQ(WriteEmailSetting(settings, "a@b.c"), "Failed to create key Tarnwick\\Kestrova");
  // A section that cannot be opened reads as absent: the restore keeps every control.
  registry.PutText(kSection, "Color1", "1");
  // Color1 is in the registry as "1" by now, so the 128 below shows that the denied section was
  // not read.
  EXPECT_EQ(RestoreSettings(settings, controls), std::nullopt);
  EXPECT_EQ(controls.colors[0], 128);
  EXPECT_EQ(registry.open_keys(), 0);
}

TEST_F(SavedSettings, EmailIsWrittenAsGivenEvenWhenEmpty) {
  ASSERT_EQ(WriteEmailSetting(settings, "me@example.org"), std::nullopt);
  EXPECT_EQ(StoredText("Email"), "me@example.org");
  ASSERT_EQ(WriteEmailSetting(settings, ""), std::nullopt);
  EXPECT_EQ(StoredText("Email"), "");
  // Writing an empty email replaces the old text and keeps the value; it does not delete it.
  EXPECT_EQ(registry.Get(kSection, "Email")->data.size(), 1u);  // just the NUL
}

}  // namespace
}  // namespace kestrova
