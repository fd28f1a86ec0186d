/*
 * Reads the stored frame rate and quality, substitutes a default for values out of range, and
 * copies both to the display without writing anything back.
 */
#include "game/menu/DisplaySettings.h"

#include "engine/core/EnumNames.h"
#include "engine/scene/Device.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

std::vector<std::string> QualityNames() {
    return {std::string(EnumName(Quality::Low)), std::string(EnumName(Quality::High))};
}

int StoredFrameRate() {
    const int stored = Prefs().GetInt(kSelectedFpsPrefKey, kDefaultFrameRate);
    return stored >= 1 ? stored : kDefaultFrameRate;
}

Quality StoredQuality() {
    const int stored = Prefs().GetInt(kSelectedQualityPrefKey, 0);
    // The list's size is the bound: with two names, 0 and 1 pass, while -1 and 2 give Low.
    const bool known = stored >= 0 && stored < static_cast<int>(QualityNames().size());
    return known ? static_cast<Quality>(stored) : Quality::Low;
}

void ApplyStoredDisplaySettings() {
    Display& display = Service<Display>();
    display.targetFrameRate = StoredFrameRate();
    display.quality = StoredQuality();
}

} // namespace drennholt
