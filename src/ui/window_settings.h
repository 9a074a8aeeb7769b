#pragma once
// The values the window keeps in the registry, each beside the control that holds it.

#include <span>

#include "storage/settings.h"

namespace kestrova::ui {

// In the order of the restore at start-up and the save at close.
std::span<const Setting> WindowSettings();

}  // namespace kestrova::ui
