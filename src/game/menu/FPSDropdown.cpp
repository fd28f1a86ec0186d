/*
 * Puts the stored frame rate into effect on start, then fills the dropdown from `fpsOptions` and
 * selects the matching entry. The dropdown deals in indices into that list while the preference
 * holds the rate itself, so reordering the options leaves saved choices intact.
 */
#include "game/menu/FPSDropdown.h"

#include "game/menu/DisplaySettings.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>

namespace drennholt {

namespace {

void Store(int rate) {
    Prefs().SetInt(kSelectedFpsPrefKey, rate);
    PlayerPrefsSaveScheduler::RequestSave();
}

} // namespace

void FPSDropdown::OnStart() {
    InitializeFPSSetting();
    // Comes second because it reads the preference that the call above stores on a first start.
    InitializeFPSDropdown();
}

void FPSDropdown::InitializeFPSSetting() {
    Display& display = Service<Display>();
    if (!Prefs().Has(kSelectedFpsPrefKey)) {
        display.targetFrameRate = kDefaultFrameRate;
        Store(kDefaultFrameRate);
        LogInfo("No saved FPS preference found. Defaulting to 30 FPS.");
        return;
    }
    display.targetFrameRate = StoredFrameRate();
    LogInfo("Applying saved FPS setting: {}", display.targetFrameRate);
}

void FPSDropdown::InitializeFPSDropdown() {
    if (!fpsDropdown)
        return;
    std::vector<std::string> labels;
    for (const int rate : fpsOptions)
        labels.push_back(fmt::format("{} FPS", rate));
    fpsDropdown->SetOptions(std::move(labels));

    // A rate that is no option's shows none, until the player chooses one.
    const int stored = Prefs().GetInt(kSelectedFpsPrefKey, Service<Display>().targetFrameRate);
    const auto found = std::ranges::find(fpsOptions, stored);
    // Set silently, and before the handler is connected, so that showing the stored rate is not
    // taken for a choice and saved again. With options 30 and 60, a stored 60 selects index 1 and
    // a stored 45 selects kNone.
    fpsDropdown->SetValueSilently(found == fpsOptions.end() ? Dropdown::kNone
                                                            : static_cast<int>(found - fpsOptions.begin()));
    fpsDropdown->valueChanged.Connect(this, &FPSDropdown::OnFPSSelected);
}

void FPSDropdown::OnFPSSelected(int index) {
    if (index < 0 || index >= static_cast<int>(fpsOptions.size()))
        return;
    const int rate = fpsOptions[static_cast<std::size_t>(index)];
    Service<Display>().targetFrameRate = rate;
    Store(rate);
    LogInfo("FPS set to: {}", rate);
}

} // namespace drennholt
