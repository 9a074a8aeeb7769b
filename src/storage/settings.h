#pragma once
// The window's settings in the registry: restored into the controls, saved from them, and the
// e-mail address written on its own. All values live under
// HKEY_CURRENT_USER\Software\Tarnwick\Kestrova; a registry error comes back as its message.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/settings_store.h"
#include "text/kept_names.h"

namespace kestrova {

// How a value is kept: a number, or a tick written "1" or "0" (any other number reads as ticked).
enum class SettingType { kInteger, kBool };

// One value the window keeps: its registry value name, beside the control that holds it (the
// window's own control id; the settings only hand it back).
struct Setting {
  std::string_view value_name;
  SettingType type = SettingType::kInteger;
  int control = 0;
};

// The window's controls as the settings see them.
class SettingsControls {
 public:
  virtual ~SettingsControls() = default;
  virtual std::string UserEmail() = 0;
  virtual void SetUserEmail(const std::string& email) = 0;
  // The control's value: a colour 0x00BBGGRR, a position, or 1 and 0 for a tick.
  virtual std::int32_t Value(const Setting& setting) = 0;
  // The value as stored; the control keeps it inside its own range (900 for a slider of
  // 0 .. 500 stands at 500). A changed value raises the control's event.
  virtual void SetValue(const Setting& setting, std::int32_t value) = 0;
};

// Reads "Email" and then every setting in the order given into its control, each read
// defaulting to the control's current value. A registry error stops the restore at that value
// (later controls keep their state); its message is returned for the error box.
std::optional<std::string> RestoreSettings(SettingsStore& store, std::span<const Setting> settings,
                                           SettingsControls& controls);

// Writes every setting in the order given ("Email" is not among them). A registry error stops
// the save at that value; its message is returned.
std::optional<std::string> SaveSettings(SettingsStore& store, std::span<const Setting> settings,
                                        SettingsControls& controls);

// Writes "Email" alone.
std::optional<std::string> WriteEmailSetting(SettingsStore& store, std::string_view email);

}  // namespace kestrova
