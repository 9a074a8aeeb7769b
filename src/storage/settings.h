#pragma once
// The window's settings in the registry: restored into the controls, saved from them, and the
// e-mail address written on its own. All values live under
// HKEY_CURRENT_USER\Software\Tarnwick\Kestrova; a registry error comes back as its message.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/settings_store.h"
#include "text/kept_names.h"

namespace kestrova {

// How a value is kept: a number, a colour (a number 0 .. 0xFFFFFF; any other reads as the
// control's default), or a tick written "1" or "0" (any other number reads as ticked).
enum class SettingType { kInteger, kColor, kBool };
inline constexpr std::int32_t kMostColor = 0xFFFFFF;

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
// defaulting to the control's current value. A value that cannot be read (of another type, say)
// leaves its control as it was, and the others are still restored: the first such registry
// error's message is returned for the error box, and every such value's name is added to
// `unreadable`, for the close to write anew with its right type.
std::optional<std::string> RestoreSettings(SettingsStore& store, std::span<const Setting> settings,
                                           SettingsControls& controls,
                                           std::vector<std::string>* unreadable = nullptr);

// Writes every setting in the order given ("Email" is not among them). A registry error stops
// the save at that value; its message is returned.
std::optional<std::string> SaveSettings(SettingsStore& store, std::span<const Setting> settings,
                                        SettingsControls& controls);

// Writes one setting with the control's value, as the save does: when it changes, so that a
// program killed later loses none.
std::optional<std::string> WriteSetting(SettingsStore& store, const Setting& setting,
                                        std::int32_t value);

// Writes "Email" alone.
std::optional<std::string> WriteEmailSetting(SettingsStore& store, std::string_view email);

}  // namespace kestrova
