#pragma once
// The window's settings in the registry: read into the controls at start-up, written back when
// the window closes, and the e-mail address written whenever it changes. All values live under
// HKEY_CURRENT_USER\Software\Tarnwick\Kestrova.
//
// The window restores them once its controls exist, saves them as it closes and writes the
// e-mail address on every change (also one made by the restore); each error becomes an error box.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/settings_store.h"

namespace kestrova {

inline constexpr std::string_view kSettingsBaseKey = "Software";  // the store's base key
inline constexpr std::string_view kSettingsKey =
    "Tarnwick\\Kestrova";  // the section of every value

inline constexpr int kColorButtons = 9;  // ColorBtn1..9
inline constexpr int kLimitUpDowns = 6;  // UpDown1..6
inline constexpr int kTrackBars = 3;     // TrackBar1..3
inline constexpr int kCheckBoxes = 7;    // CheckBox1..7 (CheckBox8 is not kept)

// The window's controls as the settings see them. Indexes are the controls' numbers, from 1.
class SettingsControls {
 public:
  virtual ~SettingsControls() = default;
  virtual std::string UserEmail() = 0;
  virtual void SetUserEmail(const std::string& email) = 0;
  virtual std::int32_t Color(int index) = 0;  // ColorBtnN.Color, 0x00BBGGRR
  virtual void SetColor(int index, std::int32_t color) = 0;
  virtual std::int16_t UpDownPosition(int index) = 0;
  // The value as stored; the up-down keeps it inside its own range.
  virtual void SetUpDownPosition(int index, std::int32_t position) = 0;
  virtual std::int32_t TrackBarPosition(int index) = 0;
  // The value as stored; the track bar keeps it inside its own range (900 for TrackBar3 -> 500).
  virtual void SetTrackBarPosition(int index, std::int32_t position) = 0;
  virtual bool Checked(int index) = 0;
  virtual void SetChecked(int index, bool checked) = 0;
};

// Reads every setting into its control, each read defaulting to the control's current value:
// "Email", "Color1".."Color9", "Position1".."Position6", "TrackBar1".."TrackBar3",
// "Check1".."Check7". A registry error stops the restore at that value (later controls keep their
// state); its message is returned for the error box.
std::optional<std::string> RestoreSettings(SettingsStore& settings, SettingsControls& controls);

// Writes the 25 settings of the close in order: colours, up-down positions, track bars, checks.
// A registry error stops the save at that value; its message is returned.
std::optional<std::string> SaveSettings(SettingsStore& settings, SettingsControls& controls);

// Writes "Email"; called on every change of the user's e-mail address.
std::optional<std::string> WriteEmailSetting(SettingsStore& settings, std::string_view email);

}  // namespace kestrova
