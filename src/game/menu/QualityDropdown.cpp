/*
 * Applies the stored picture quality to the display when the settings panel starts, then fills the
 * dropdown from it and stores each later choice. Both components meet in the display service's
 * quality. The optimizer reads it once, at its own start, so a later choice in the dropdown does
 * not reach objects it has already passed over.
 */
#include "game/menu/QualityDropdown.h"

#include "engine/render/Display.h"
#include "game/menu/DisplaySettings.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

std::string NameOf(Quality quality) {
    return QualityNames()[static_cast<std::size_t>(quality)];
}

} // namespace

void QualityDropdown::OnStart() {
    // The display must hold its quality first, because the dropdown takes its opening value from
    // there and not from the preferences.
    InitializeQualitySettings();
    InitializeQualitySettingsDropdown();
}

void QualityDropdown::InitializeQualitySettings() {
    Display& display = Service<Display>();
    if (Prefs().Has(kSelectedQualityPrefKey)) {
        display.quality = StoredQuality();
        LogInfo("Applying saved quality setting: {}", NameOf(display.quality));
    } else {
        display.quality = Quality::Low;
        LogInfo("No saved quality preference found. Defaulting to Low.");
    }
}

void QualityDropdown::InitializeQualitySettingsDropdown() {
    if (!qualityDropdown)
        return;
    qualityDropdown->SetOptions(QualityNames());
    // Set silently, and before the listener is connected, so that showing the default does not
    // store it as the player's choice.
    qualityDropdown->SetValueSilently(static_cast<int>(Service<Display>().quality));
    qualityDropdown->valueChanged.Connect(this, &QualityDropdown::OnQualitySelected);
}

void QualityDropdown::OnQualitySelected(int index) {
    // The index is cast straight to the enum, so the names must stay in the enum's order.
    if (index < 0 || index >= static_cast<int>(QualityNames().size()))
        return;
    const auto quality = static_cast<Quality>(index);
    Service<Display>().quality = quality;
    Prefs().SetInt(kSelectedQualityPrefKey, index);
    PlayerPrefsSaveScheduler::RequestSave();
    LogInfo("Quality set to: {}", NameOf(quality));
}

void SceneObjectsOptimizer::CheckAndActivateObjects() const {
    if (Service<Display>().quality != Quality::High) {
        LogInfo("Quality level is not High (index 1). No action taken.");
        return;
    }
    for (const Ref<SceneObject>& object : optimizeObjects)
        if (object)
            object->SetActive(true);
    LogInfo("Quality level is High (index 1). Optimized objects have been activated.");
}

} // namespace drennholt
