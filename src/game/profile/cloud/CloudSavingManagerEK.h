#pragma once

#include "engine/scene/Singleton.h"
#include "game/profile/cloud/CloudCurrency.h"
#include "game/profile/cloud/CloudName.h"
#include "game/profile/cloud/CloudSkins.h"
#include "game/profile/cloud/CloudUpgrades.h"

#include <array>

namespace drennholt {

/// Mirrors what a player would hate to lose into the cloud, so that a reinstall or a second device gets it
/// back. After each synchronisation the cloud's keys overwrite the profile, so every change to a mirrored
/// value must come through here; made while the cloud is out of reach, it waits and is merged later.
class CloudSavingManagerEK : public Component, public Singleton<CloudSavingManagerEK> {
public:
    /// True, for good, once the first synchronisation has succeeded or failed, or there is no cloud.
    bool HasCompletedInitialSync() const { return hasCompletedInitialSync; }

    /// The wallet's changes come here by themselves.
    void UpdateCloudCurrency(int newGold, int newSilver);
    /// Also writes the skin's flag in the preferences. Codes may have any case, and spaces around them.
    void SetSkinOwnership(std::string_view skinCode, bool owned);
    /// Until a synchronisation has succeeded, it knows little but what was set since the start: ask the
    /// preferences too.
    bool IsSkinOwned(std::string_view skinCode) const;
    /// The caller writes the preference of the same key.
    void SetUpgradeLevel(std::string_view upgradeKey, int level);
    /// Saves the name if it is valid, and says whether it was.
    bool SetPlayerName(std::string_view rawName);

    /// Asks for one synchronisation, once `saveDataDelay` has passed with no further request.
    void SaveData();
    void ForceSave();
    /// Empties the cloud but not the profile, from which the next synchronisation fills it again.
    void ResetAllData();

    /// Real seconds.
    float saveDataDelay = 3;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    void OnUserChange(std::string_view userId, std::optional<std::string_view> error);
    void OnSavedDataChange(CloudChangeReason reason, const std::vector<std::string>& keys);
    void OnSynchronizeComplete(bool success);

    Routine RequestInitialCloudSync();
    Routine SynchronizeAfterQuietPeriod();

    std::array<CloudSection*, 4> Sections() { return {&currency, &skins, &name, &upgrades}; }

    CloudCurrency currency;
    CloudSkins skins;
    CloudName name;
    CloudUpgrades upgrades;

    RoutineHandle pendingSave;
    double lastSaveDataRequestTime = 0;
    bool hasCompletedInitialSync = false;
};

} // namespace drennholt
