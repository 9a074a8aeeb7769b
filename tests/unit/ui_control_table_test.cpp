// The control table and the window's settings table hold together: every control a row names
// exists, and every registry value name belongs to one control of the kind that can hold it
// (Windows build only: the rows name the window's handlers).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ui/control_table.h"
#include "ui/window_settings.h"

namespace kestrova::ui {
namespace {

// Walks the rows in table order and records each in `created` only after its own checks, so a
// lookup there tells whether a control comes earlier in the table. Afterwards the channel and
// colour tables are checked against the same rows through FindControl.
TEST(ControlTable, EveryRowNamesControlsThatExistAndFitIt) {
  std::map<int, const ControlRow*> created;  // the rows above the one at hand
  std::set<int> partners;
  std::map<int, int> ticked_in_group;
  for (const ControlRow& row : ControlTable()) {
    SCOPED_TRACE(row.id);
    EXPECT_FALSE(created.contains(row.id)) << "one row per id";
    if (row.parent != kNoControl) {
      // An ASSERT, since `created[row.parent]` on a missing id would insert a null pointer that
      // the next line dereferences. It ends the whole test, so later rows go unchecked.
      ASSERT_TRUE(created.contains(row.parent)) << "a parent is created before its children";
      EXPECT_EQ(created[row.parent]->kind, ControlKind::kPanel);
    }
    if (row.kind == ControlKind::kUpDown) {
      ASSERT_TRUE(created.contains(row.partner)) << "an up-down's edit is created before it";
      EXPECT_EQ(created[row.partner]->kind, ControlKind::kEdit);
      EXPECT_TRUE(partners.insert(row.partner).second) << "one up-down per edit";
      // The caption is compared as text: an up-down starting at -20 needs an edit captioned "-20".
      EXPECT_EQ(created[row.partner]->caption, std::to_string(row.initial))
          << "the edit starts with the up-down's position";
    } else {
      EXPECT_EQ(row.partner, kNoControl);
    }
    if (row.kind == ControlKind::kRadioButton) {
      EXPECT_NE(row.radio_group, 0);
      // Adds 1 for a ticked button and 0 otherwise. An unticked row still creates its group's
      // entry, so a group with nothing ticked reaches the loop below with 0 and fails there, as
      // does one with 2.
      ticked_in_group[row.radio_group] += row.initial != 0;
    } else {
      EXPECT_EQ(row.radio_group, 0);
    }
    if (row.picture != 0 || row.cursor != Cursor::kArrow) {
      EXPECT_EQ(row.kind, ControlKind::kImage);
    }
    if (row.bevel != Bevel::kNone) {
      EXPECT_EQ(row.kind, ControlKind::kPanel);
    }
    // Compares addresses, not contents: the lookup must lead to this very row of the table.
    EXPECT_EQ(FindControl(row.id), &row);
    // Recorded last, so a row that names itself as parent or partner fails the checks above.
    created[row.id] = &row;
  }
  for (const auto& [group, ticked] : ticked_in_group) EXPECT_EQ(ticked, 1) << "group " << group;

  // Each channel's controls and each colour slot's button: of the right kind, none twice, and the
  // limit up-downs exactly for the channels with limits.
  std::set<int> seen;
  // The ASSERT leaves only the lambda, so one missing control does not stop the remaining ids.
  // `seen` is shared by the channel and colour loops, so an id used in both fails as well.
  auto expect_once = [&](ControlId id, ControlKind kind) {
    ASSERT_NE(FindControl(id), nullptr) << id;
    EXPECT_EQ(FindControl(id)->kind, kind) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  };
  for (Channel c : kAllChannels) {
    const ChannelControls& controls = kChannelControls[c];
    expect_once(controls.show_box, ControlKind::kCheckBox);
    EXPECT_STREQ(FindControl(controls.show_box)->caption, kChannels[c].caption);
    if (kChannels[c].HasLimits()) {
      expect_once(controls.max_up_down, ControlKind::kUpDown);
      expect_once(controls.min_up_down, ControlKind::kUpDown);
    } else {
      EXPECT_EQ(controls.max_up_down, kNoControl);
      EXPECT_EQ(controls.min_up_down, kNoControl);
    }
  }
  for (ControlId id : kGraphColorButtons) expect_once(id, ControlKind::kColorButton);
  std::set<int> pictures;
  // Gathers the pictures of all rows first, because an indicator picture may sit on any row.
  for (const ControlRow& row : ControlTable()) pictures.insert(row.picture);
  for (int picture : kIndicatorPictures) EXPECT_TRUE(pictures.contains(picture)) << picture;
}

// The value names are what users' registries hold: each keeps its control and its place.
TEST(ControlTable, SettingsKeepTheirValueNamesControlsAndOrder) {
  // Order matters beyond the names: a stored value of the wrong type stops the restore, so the
  // entries after it keep their initial states. Limits come in pairs, maximum before minimum:
  // Position3 is the lateral maximum, Position4 its minimum.
  const std::pair<std::string_view, ControlId> expected[] = {
      {"Color1", kVerticalColorButton},
      {"Color2", kLateralColorButton},
      {"Color3", kAccelerationColorButton},
      {"Color4", kVerticalLimitColorButton},
      {"Color5", kLateralLimitColorButton},
      {"Color6", kAccelerationLimitColorButton},
      {"Color7", kSpeedColorButton},
      {"Color8", kBackgroundColorButton},
      {"Color9", kGridLinesColorButton},
      {"Position1", kVerticalMaxUpDown},
      {"Position2", kVerticalMinUpDown},
      {"Position3", kLateralMaxUpDown},
      {"Position4", kLateralMinUpDown},
      {"Position5", kAccelerationMaxUpDown},
      {"Position6", kAccelerationMinUpDown},
      {"TrackBar1", kTimeScaleBar},
      {"TrackBar2", kTimePositionBar},
      {"TrackBar3", kYPositionBar},
      {"Check1", kShowVerticalBox},
      {"Check2", kShowLateralBox},
      {"Check3", kShowAccelerationBox},
      {"Check4", kOptimizeDataBox},
      {"Check5", kAutoBrakesBox},
      {"Check6", kShowSpeedBox},
      {"Check7", kAutoChangeCarBox},
  };
  const std::span<const Setting> settings = WindowSettings();
  // The loop indexes `expected` by the size of `settings`, so a longer table must end the test
  // here rather than read past the array.
  ASSERT_EQ(settings.size(), std::size(expected));
  for (std::size_t k = 0; k < settings.size(); ++k) {
    EXPECT_EQ(settings[k].value_name, expected[k].first) << k;
    EXPECT_EQ(settings[k].control, expected[k].second) << expected[k].first;
  }
}

// Derives the type each setting should have from the kind of its control's row, and uses the two
// sets to find a name or control that occurs twice.
TEST(ControlTable, EverySettingBelongsToOneControlThatCanHoldIt) {
  std::set<std::string> names;
  std::set<int> controls;
  for (const Setting& setting : WindowSettings()) {
    SCOPED_TRACE(std::string(setting.value_name));
    EXPECT_TRUE(names.insert(std::string(setting.value_name)).second) << "a value name once";
    EXPECT_TRUE(controls.insert(setting.control).second) << "a control keeps one value";
    const ControlRow* row = FindControl(setting.control);
    ASSERT_NE(row, nullptr);
    const bool tick = row->kind == ControlKind::kCheckBox;
    const bool number = row->kind == ControlKind::kColorButton ||
                        row->kind == ControlKind::kUpDown || row->kind == ControlKind::kTrackBar;
    EXPECT_TRUE(tick || number) << "kind " << static_cast<int>(row->kind);
    // A check box gives kBool, a colour button kColor, and what remains, an up-down or a track
    // bar, kInteger.
    EXPECT_EQ(setting.type, tick                                     ? SettingType::kBool
                            : row->kind == ControlKind::kColorButton ? SettingType::kColor
                                                                     : SettingType::kInteger);
  }
  // The address stays out of this table because it is written when it changes, not with the values
  // saved at close.
  EXPECT_FALSE(names.contains(std::string(kEmailValueName)));
}

}  // namespace
}  // namespace kestrova::ui
#endif
