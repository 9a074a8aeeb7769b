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
                                           SettingsControls& controls,
                                           std::vector<std::string>* unreadable) {
  // One value that cannot be read must not cost every other one, on every start.
  std::optional<std::string> first_error;
  const auto restore = [&](std::string_view name, const auto& body) {
    if (auto error = StopAtRegistryError(body)) {
      if (!first_error) first_error = std::move(error);
      if (unreadable != nullptr) unreadable->emplace_back(name);
    }
  };
  restore(kEmailValueName, [&] {
    controls.SetUserEmail(store.ReadString(kSettingsKey, kEmailValueName, controls.UserEmail()));
  });
  for (const Setting& setting : settings) {
    restore(setting.value_name, [&] {
      const std::int32_t current = controls.Value(setting);
      if (setting.type == SettingType::kBool) {
        const bool ticked = store.ReadBool(kSettingsKey, setting.value_name, current != 0);
        controls.SetValue(setting, ticked ? 1 : 0);
        return;
      }
      const std::int32_t value = store.ReadInteger(kSettingsKey, setting.value_name, current);
      // A colour outside the 24 bits of one (-1, say) is no colour: the control keeps its own.
      if (setting.type == SettingType::kColor && (value < 0 || value > kMostColor)) return;
      controls.SetValue(setting, value);
    });
  }
  return first_error;
}

std::optional<std::string> SaveSettings(SettingsStore& store, std::span<const Setting> settings,
                                        SettingsControls& controls) {
  for (const Setting& setting : settings) {
    if (auto error = WriteSetting(store, setting, controls.Value(setting))) return error;
  }
  return std::nullopt;
}

std::optional<std::string> WriteSetting(SettingsStore& store, const Setting& setting,
                                        std::int32_t value) {
  return StopAtRegistryError([&] {
    if (setting.type == SettingType::kBool) {
      store.WriteBool(kSettingsKey, setting.value_name, value != 0);
    } else {
      store.WriteInteger(kSettingsKey, setting.value_name, value);
    }
  });
}

std::optional<std::string> WriteEmailSetting(SettingsStore& store, std::string_view email) {
  return StopAtRegistryError([&] { store.WriteString(kSettingsKey, kEmailValueName, email); });
}

}  // namespace kestrova
