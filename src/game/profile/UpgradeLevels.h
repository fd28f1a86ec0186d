#pragma once

#include "platform/preferences/Preferences.h"

namespace drennholt {

/// Where the profile keeps the level of an upgrade such as "speed".
inline std::string UpgradeLevelKey(std::string_view upgradeCode) {
    return "UpgradeLevel_" + std::string(upgradeCode);
}

/// 0 until the first level is bought.
inline int UpgradeLevel(std::string_view upgradeCode) {
    return Prefs().GetInt(UpgradeLevelKey(upgradeCode));
}

} // namespace drennholt
