/*
 * Moves settings between the controls and the registry store one value at a time, so an error
 * midway leaves the values already handled in place. A restore asks each control for its present
 * value first and hands that to the store as the default. The operations run inside
 * StopAtRegistryError, which turns a RegistryError into the returned message; nullopt means none
 * was thrown.
 */
#include "storage/settings.h"

namespace kestrova {
namespace {

// Runs `body`; a registry error ends it and becomes the returned message.
template <typename Body>
std::optional<std::string> StopAtRegistryError(Body body) {
  try {
    body();
  } catch (const RegistryError& error) {
    // Copied, because what() points into the exception object, which ends with this handler. Other
    // exception types pass through.
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RestoreSettings(SettingsStore& store, std::span<const Setting> settings,
                                           SettingsControls& controls) {
  return StopAtRegistryError([&] {
    controls.SetUserEmail(store.ReadString(kSettingsKey, kEmailValueName, controls.UserEmail()));
    for (const Setting& setting : settings) {
      const std::int32_t current = controls.Value(setting);
      if (setting.type == SettingType::kBool) {
        // Any nonzero number counts as ticked: a stored "7" reads as true and reaches the control
        // as 1.
        const bool ticked = store.ReadBool(kSettingsKey, setting.value_name, current != 0);
        controls.SetValue(setting, ticked ? 1 : 0);
      } else {
        controls.SetValue(setting, store.ReadInteger(kSettingsKey, setting.value_name, current));
      }
    }
  });
}

std::optional<std::string> SaveSettings(SettingsStore& store, std::span<const Setting> settings,
                                        SettingsControls& controls) {
  return StopAtRegistryError([&] {
    for (const Setting& setting : settings) {
      const std::int32_t value = controls.Value(setting);
      if (setting.type == SettingType::kBool) {
        store.WriteBool(kSettingsKey, setting.value_name, value != 0);
      } else {
        store.WriteInteger(kSettingsKey, setting.value_name, value);
      }
    }
  });
}

std::optional<std::string> WriteEmailSetting(SettingsStore& store, std::string_view email) {
  return StopAtRegistryError([&] { store.WriteString(kSettingsKey, kEmailValueName, email); });
}

}  // namespace kestrova
