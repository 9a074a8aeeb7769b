#include "storage/settings.h"

#include "text/format.h"

namespace kestrova {
namespace {

std::string Numbered(std::string_view stem, int index) {
  return FormatText("%s%d", {stem, index});
}

// Runs `body`; a registry error ends it and becomes the returned message.
template <typename Body>
std::optional<std::string> StopAtRegistryError(Body body) {
  try {
    body();
  } catch (const RegistryError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RestoreSettings(SettingsStore& settings, SettingsControls& controls) {
  return StopAtRegistryError([&] {
    controls.SetUserEmail(settings.ReadString(kSettingsKey, "Email", controls.UserEmail()));
    for (int i = 1; i <= kColorButtons; ++i) {
      controls.SetColor(
          i, settings.ReadInteger(kSettingsKey, Numbered("Color", i), controls.Color(i)));
    }
    for (int i = 1; i <= kLimitUpDowns; ++i) {
      controls.SetUpDownPosition(i, settings.ReadInteger(kSettingsKey, Numbered("Position", i),
                                                         controls.UpDownPosition(i)));
    }
    for (int i = 1; i <= kTrackBars; ++i) {
      controls.SetTrackBarPosition(i, settings.ReadInteger(kSettingsKey, Numbered("TrackBar", i),
                                                           controls.TrackBarPosition(i)));
    }
    for (int i = 1; i <= kCheckBoxes; ++i) {
      controls.SetChecked(
          i, settings.ReadBool(kSettingsKey, Numbered("Check", i), controls.Checked(i)));
    }
  });
}

std::optional<std::string> SaveSettings(SettingsStore& settings, SettingsControls& controls) {
  return StopAtRegistryError([&] {
    for (int i = 1; i <= kColorButtons; ++i) {
      settings.WriteInteger(kSettingsKey, Numbered("Color", i), controls.Color(i));
    }
    for (int i = 1; i <= kLimitUpDowns; ++i) {
      settings.WriteInteger(kSettingsKey, Numbered("Position", i), controls.UpDownPosition(i));
    }
    for (int i = 1; i <= kTrackBars; ++i) {
      settings.WriteInteger(kSettingsKey, Numbered("TrackBar", i), controls.TrackBarPosition(i));
    }
    for (int i = 1; i <= kCheckBoxes; ++i) {
      settings.WriteBool(kSettingsKey, Numbered("Check", i), controls.Checked(i));
    }
  });
}

std::optional<std::string> WriteEmailSetting(SettingsStore& settings, std::string_view email) {
  return StopAtRegistryError([&] { settings.WriteString(kSettingsKey, "Email", email); });
}

}  // namespace kestrova
