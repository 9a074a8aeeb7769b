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

std::optional<std::string> RestoreSettings(TReg& reg, SettingsControls& controls) {
  return StopAtRegistryError([&] {
    controls.SetUserEmail(reg.ReadString(kSettingsKey, "Email", controls.UserEmail()));
    for (int i = 1; i <= kColorButtons; ++i) {
      controls.SetColor(i, reg.ReadInteger(kSettingsKey, Numbered("Color", i), controls.Color(i)));
    }
    for (int i = 1; i <= kLimitUpDowns; ++i) {
      controls.SetUpDownPosition(
          i, reg.ReadInteger(kSettingsKey, Numbered("Position", i), controls.UpDownPosition(i)));
    }
    for (int i = 1; i <= kTrackBars; ++i) {
      controls.SetTrackBarPosition(
          i, reg.ReadInteger(kSettingsKey, Numbered("TrackBar", i), controls.TrackBarPosition(i)));
    }
    for (int i = 1; i <= kCheckBoxes; ++i) {
      controls.SetChecked(i, reg.ReadBool(kSettingsKey, Numbered("Check", i), controls.Checked(i)));
    }
  });
}

std::optional<std::string> SaveSettings(TReg& reg, SettingsControls& controls) {
  return StopAtRegistryError([&] {
    for (int i = 1; i <= kColorButtons; ++i) {
      reg.WriteInteger(kSettingsKey, Numbered("Color", i), controls.Color(i));
    }
    for (int i = 1; i <= kLimitUpDowns; ++i) {
      reg.WriteInteger(kSettingsKey, Numbered("Position", i), controls.UpDownPosition(i));
    }
    for (int i = 1; i <= kTrackBars; ++i) {
      reg.WriteInteger(kSettingsKey, Numbered("TrackBar", i), controls.TrackBarPosition(i));
    }
    for (int i = 1; i <= kCheckBoxes; ++i) {
      reg.WriteBool(kSettingsKey, Numbered("Check", i), controls.Checked(i));
    }
  });
}

std::optional<std::string> WriteEmailSetting(TReg& reg, std::string_view email) {
  return StopAtRegistryError([&] { reg.WriteString(kSettingsKey, "Email", email); });
}

}  // namespace kestrova
