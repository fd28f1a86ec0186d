/*
 * Keeps the player's name, and the flag that one was chosen, in step between the profile and the
 * cloud. Each name read from either side is validated before it is used. `Set` writes both sides,
 * while `ApplyPlayerNameState` changes the profile alone and then tells whoever shows the name.
 * `Seed` fills what the cloud lacks, and `Load` then takes the cloud's name or repairs it from the
 * device.
 */
#include "game/profile/cloud/CloudName.h"

#include "game/profile/FirebaseStarter.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/cloud/CloudSaveEvents.h"
#include "platform/preferences/Preferences.h"

// Throughout, the empty text stands for no valid name.

namespace drennholt {

namespace {

// The cloud's keys, which differ from the preference keys even in case: "choosenName" here,
// "ChoosenName" there. The two sets cannot be exchanged.
constexpr std::string_view kChoosenNameKey = "choosenName";
constexpr std::string_view kPlayerNicknameKey = "playerNickname";

std::string Validated(std::string_view raw) {
    std::string name;
    // The result decides, not the text: `TryValidate` fills `name` even when it is invalid.
    return PlayerNameValidator::TryValidate(raw, name) ? name : "";
}

std::string SavedName() {
    return PlayerNameValidator::GetSavedDisplayName("");
}

void ApplyPlayerNameState(const std::string& name) {
    if (name.empty())
        PlayerNameValidator::ClearSavedName();
    else
        PlayerNameValidator::SaveValidName(name);
    // Comes after the name is saved or cleared, because the context is refreshed from the
    // preferences. The signal is last, so its listeners find the new state.
    FirebaseStarter::RefreshPlayerContextFromPrefs();
    Service<CloudSaveEvents>().playerNameApplied();
}

std::string ResolvePlayerNameValue(const CloudConflict<std::string>& sides) {
    // The first valid one wins: the saved name, then the device's copy of the cloud value, then
    // the cloud's. If none is valid, the caller clears the name everywhere.
    for (const std::string& name : {SavedName(), Validated(sides.cached), Validated(sides.cloud)})
        if (!name.empty())
            return name;
    return {};
}

} // namespace

void CloudName::Set(const std::string& name) {
    ApplyPlayerNameState(name);
    Cloud().Set(kChoosenNameKey, !name.empty());
    Cloud().Set(kPlayerNicknameKey, name);
}

void CloudName::Seed() {
    const std::string name = SavedName();
    // Also runs for a profile that is flagged as having a name but holds no valid one; applying
    // the empty text then clears it.
    if (!name.empty() || Prefs().GetInt(kChosenNamePrefKey) == 1)
        ApplyPlayerNameState(name);

    if (SeedKey(kChoosenNameKey, !name.empty()))
        LogDebug("CloudSaveManager: Seeded missing cloud name chosen flag with local value {}.",
                 TrueOrFalse(!name.empty()));
    if (SeedKey(kPlayerNicknameKey, name))
        LogDebug("CloudSaveManager: Seeded missing cloud player nickname.");
}

void CloudName::Load() {
    const bool chosen = Cloud().Get<bool>(kChoosenNameKey).value_or(false);
    const std::string raw = Cloud().Get<std::string>(kPlayerNicknameKey).value_or("");
    // Both are needed: a valid nickname without the flag is not taken over, nor is the flag
    // without a valid nickname.
    if (const std::string name = Validated(raw); chosen && !name.empty()) {
        ApplyPlayerNameState(name);
        LogDebug("CloudSaveManager: Loaded player name from cloud successfully.");
        return;
    }

    const std::string saved = SavedName();
    // With no valid saved name this clears both sides, so the flag and the nickname in the cloud
    // agree again.
    Set(saved);
    if (!saved.empty())
        LogInfo("CloudSaveManager: Repaired cloud player name from local save.");
    else if (chosen || !raw.empty())
        LogWarning("CloudSaveManager: Cleared invalid cloud player name.");
}

void CloudName::Resolve(const std::string& key) {
    if (key == kChoosenNameKey) {
        if (const std::optional<bool> chosen = ResolveToEither(key, key)) {
            // Only the flag is settled here; the name waits for the conflict of its own key, where
            // `Set` writes both.
            Prefs().SetInt(kChosenNamePrefKey, *chosen ? 1 : 0);
            PlayerPrefsSaveScheduler::RequestSave();
        }
    } else if (const auto sides = Cloud().Conflict<std::string>(key); sides && key == kPlayerNicknameKey) {
        const std::string name = ResolvePlayerNameValue(*sides);
        Set(name);
        LogInfo("Resolved conflict for playerNickname: Cloud='{}', Local='{}', Final='{}'", sides->cloud,
                sides->cached, name);
    }
}

} // namespace drennholt
