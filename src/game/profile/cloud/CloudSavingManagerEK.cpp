/*
 * Mirrors the profile in the cloud store and decides when the two are synchronised. Changes made
 * by the game are written to the cloud's values at once, and `SaveData` gathers them into one
 * later `Synchronize`. Its result arrives in `OnSynchronizeComplete`, where each section seeds and
 * then loads. Changes from elsewhere arrive in `OnSavedDataChange`, where the sections settle
 * conflicts key by key. Both then signal `CloudSaveEvents` for sections outside the profile.
 */
#include "game/profile/cloud/CloudSavingManagerEK.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Text.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/cloud/CloudSaveEvents.h"

namespace drennholt {

namespace {

// In real seconds, counted after the first frame.
constexpr double kInitialSyncDelay = 2;

using Analytics = FirebasePlayerAnalytics;

// Setting and asking both go through this, so " main " and "MAIN" are one skin.
std::string NormalizeSkinCode(std::string_view code) {
    return ToUpper(Trim(code));
}

void LogDeferral(std::string_view event) {
    LogDebug("CloudSaveManager: {} -> deferring cloud sync on Android to avoid lifecycle ANR.", event);
}

} // namespace

// Life

void CloudSavingManagerEK::OnCreate() {
    // A second instance stops here, before it connects, so one saved balance is not mirrored
    // twice.
    if (!BecomeLastingInstance())
        return;
    CloudCurrency::ApplyStoredBalances();
    Service<WalletEvents>().balancesSaved.Connect(this, &CloudSavingManagerEK::UpdateCloudCurrency);
    LogDebug("CloudSaveManager: Singleton instance created.");
}

// Paired with `OnDisable`: while the component is disabled, no answer from the cloud reaches it.
// The wallet's signal is connected in `OnCreate` instead and is not dropped there.
void CloudSavingManagerEK::OnEnable() {
    Cloud().userChanged.Connect(this, &CloudSavingManagerEK::OnUserChange);
    Cloud().savedDataChanged.Connect(this, &CloudSavingManagerEK::OnSavedDataChange);
    Cloud().synchronizeCompleted.Connect(this, &CloudSavingManagerEK::OnSynchronizeComplete);
}

void CloudSavingManagerEK::OnDisable() {
    Cloud().userChanged.Disconnect(this);
    Cloud().savedDataChanged.Disconnect(this);
    Cloud().synchronizeCompleted.Disconnect(this);
}

void CloudSavingManagerEK::OnStart() {
    if (CloudStore::IsAvailable()) {
        Analytics::TrackCloudSaveEvent("synchronize", "requested", "startup");
        StartRoutine(RequestInitialCloudSync());
        return;
    }
    // No synchronisation will be asked for at startup, so no completion would set this flag.
    hasCompletedInitialSync = true;
    Analytics::TrackCloudSaveEvent("availability", "unavailable", "startup");
    // No warning: most players never set one up.
    LogInfo("Cloud Services not available on this device.");
}

// Only logs. The preference store saves itself on a pause, and changes not yet synchronised are
// left for a later request.
void CloudSavingManagerEK::OnPause(bool paused) {
    if (paused)
        LogDeferral("OnPause");
}

void CloudSavingManagerEK::OnQuit() {
    LogDeferral("OnQuit");
}

// What the game changes

void CloudSavingManagerEK::UpdateCloudCurrency(int newGold, int newSilver) {
    // The balances go in a circle: the wallet signals, and `Set` hands them back to it through
    // `ApplyLoadedCurrency`. That method must therefore not raise `balancesSaved`, or this would
    // call itself without end.
    CloudCurrency::Set(newGold, newSilver);
    SaveData();
    LogDebug("CloudSaveManager: UpdateCloudCurrency -> gold: {}, silver: {}", newGold, newSilver);
}

void CloudSavingManagerEK::SetSkinOwnership(std::string_view skinCode, bool owned) {
    const std::string code = NormalizeSkinCode(skinCode);
    // An unknown code ends here, before anything is synchronised or reported.
    if (!skins.Set(code, owned)) {
        LogWarning("CloudSaveManager: Unknown skin code '{}' was not saved.", code);
        return;
    }
    if (CloudStore::IsAvailable())
        SaveData();
    else
        LogDebug("CloudSaveManager: '{}' is stored only on this device for now.", code);
    Analytics::TrackSkinEvent(owned ? "cloud_owned" : "cloud_unowned", code, "", 0, true);
    Analytics::TrackCloudSaveEvent("set_skin", "queued", code, owned ? "true" : "false");
    LogDebug("CloudSaveManager: Set '{}' owned: {}", code, TrueOrFalse(owned));
}

bool CloudSavingManagerEK::IsSkinOwned(std::string_view skinCode) const {
    return skins.IsOwned(NormalizeSkinCode(skinCode));
}

void CloudSavingManagerEK::SetUpgradeLevel(std::string_view upgradeKey, int level) {
    // The key is used exactly as given, unlike a skin code, and only the cloud's value is written
    // here, not the preference store.
    Cloud().Set(upgradeKey, level);
    SaveData();
    Analytics::TrackCloudSaveEvent("set_upgrade", "queued", upgradeKey, std::to_string(level));
    LogDebug("CloudSaveManager: SetUpgradeLevel -> {}: {}", upgradeKey, level);
}

bool CloudSavingManagerEK::SetPlayerName(std::string_view rawName) {
    std::string cleaned;
    // Saves the name in the profile as well as checking it. From here on only `cleaned` is used,
    // since `rawName` may still hold markup or surplus spaces.
    if (!PlayerNameValidator::TrySave(rawName, cleaned)) {
        Analytics::TrackCloudSaveEvent("set_player_name", "invalid", "profile");
        LogWarning("CloudSaveManager: SetPlayerName rejected invalid player name.");
        return false;
    }
    CloudName::Set(cleaned);
    if (CloudStore::IsAvailable()) {
        SaveData();
        Analytics::TrackCloudSaveEvent("set_player_name", "queued", "profile");
    }
    LogDebug("CloudSaveManager: Player name updated.");
    // Tells that the name was valid and kept, not that the cloud has it: without cloud services it
    // is true all the same.
    return true;
}

void CloudSavingManagerEK::ResetAllData() {
    // A copy, so that removing keys does not disturb the loop, and so that their number is still
    // known for the event. Only the cloud's keys are removed; the preference store is not cleared
    // here.
    const CloudValues snapshot = Cloud().Snapshot();
    for (const auto& [key, value] : snapshot) {
        LogDebug("Key Found: {}", key);
        Cloud().Remove(key);
        LogDebug("Removed key: {}", key);
    }
    SaveData();
    Analytics::TrackCloudSaveEvent("reset_all", "queued", "danger_zone", std::to_string(snapshot.size()));
    LogInfo("All keys have been removed and changes synchronized.");
}

// When to synchronise

Routine CloudSavingManagerEK::RequestInitialCloudSync() {
    co_await NextFrame();
    co_await RealSeconds(kInitialSyncDelay);
    Cloud().Synchronize();
}

void CloudSavingManagerEK::SaveData() {
    PlayerPrefsSaveScheduler::RequestSave();
    // Set before the routine starts, or a new one could measure from an old request and finish at
    // once. A running routine reads the same field, so each call puts it off: with a delay of 2
    // seconds, calls at 0, 1 and 1.5 give one synchronisation at 3.5.
    lastSaveDataRequestTime = Time().UnscaledNow();
    if (!pendingSave.IsRunning())
        pendingSave = StartRoutine(SynchronizeAfterQuietPeriod());
}

Routine CloudSavingManagerEK::SynchronizeAfterQuietPeriod() {
    LogDebug("CloudSaveManager: Waiting to coalesce multiple save calls.");
    co_await Until([this] { return Time().UnscaledNow() - lastSaveDataRequestTime >= saveDataDelay; });
    LogDebug("CloudSaveManager: Calling Synchronize() after coalesce delay.");
    Analytics::TrackCloudSaveEvent("synchronize", "requested", "coalesced_save");
    Cloud().Synchronize();
}

// Does not wait for the quiet period, and does not stop a routine that is already waiting, so a
// second synchronisation may follow.
void CloudSavingManagerEK::ForceSave() {
    if (!CloudStore::IsAvailable()) {
        Analytics::TrackCloudSaveEvent("force_save", "unavailable", "manual");
        LogWarning("CloudSaveManager: ForceSave skipped because Cloud Services are not available.");
        return;
    }
    Analytics::TrackCloudSaveEvent("force_save", "requested", "manual");
    LogDebug("CloudSaveManager: A synchronisation is requested now.");
    Cloud().Synchronize();
}

// What the cloud says

void CloudSavingManagerEK::OnUserChange(std::string_view userId, std::optional<std::string_view> error) {
    Analytics::TrackCloudSaveEvent("user_change", error ? "failed" : "success", "account",
                                   error.value_or(""));
    if (error)
        LogError("CloudSaveManager: OnUserChange error -> {}", *error);
    else
        LogInfo("CloudSaveManager: OnUserChange -> User changed to: {}", userId);
}

void CloudSavingManagerEK::OnSavedDataChange(CloudChangeReason reason, const std::vector<std::string>& keys) {
    LogDebug("CloudSaveManager: OnSavedDataChange -> Reason: {}", EnumName(reason));
    Analytics::TrackCloudSaveEvent("data_changed", EnumName(reason), "cloud", std::to_string(keys.size()));
    for (const std::string& key : keys) {
        LogDebug("CloudSaveManager: Key changed -> {}", key);
        // Every section is offered every key and passes over those that are not its own. The
        // outside sections get the key afterwards.
        for (CloudSection* section : Sections())
            section->Resolve(key);
        Service<CloudSaveEvents>().keyChanged(key);
    }
    // Resolving may have written merged values, which must go back up. An empty list changed
    // nothing and asks for nothing.
    if (!keys.empty())
        SaveData();
}

void CloudSavingManagerEK::OnSynchronizeComplete(bool success) {
    LogDebug("CloudSaveManager: OnSynchronizeComplete -> Success: {}", TrueOrFalse(success));
    Analytics::TrackCloudSaveEvent("synchronize", success ? "success" : "failed", "cloud_services");
    // Set on failure too: it says that the first attempt is over, not that it succeeded.
    hasCompletedInitialSync = true;
    if (!success) {
        LogWarning("CloudSaveManager: Synchronize failed (user canceled or network error).");
        return;
    }

    for (CloudSection* section : Sections()) {
        // The order matters: `Load` takes a missing balance for 0, so the device's own must be
        // seeded first.
        section->Seed();
        section->Load();
    }
    // Sent before the check for pending changes, so that what the listeners write is included.
    // That check also ends the chain, since `SaveData` leads to another synchronisation, which
    // comes back here.
    Service<CloudSaveEvents>().synchronized();
    // What was seeded or repaired just now, and what the request could not carry.
    if (Cloud().HasPendingChanges())
        SaveData();
}

} // namespace drennholt
