/*
 * Passes an XP award from a scene to the manager and keeps track of whether a one-shot award has
 * been used. The mark is set only after the manager accepts.
 */
#include "game/career/level/CompanyXPRewardLinker.h"

#include "game/career/CareerLocalization.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

void CompanyXPRewardLinker::GrantCompanyXP(int amount) {
    if (!CanGrant())
        return;
    CompanyLevelManager* manager = CompanyLevelManager::instance();
    if (!manager) {
        if (warnIfManagerMissing)
            LogWarning("{}: CompanyXPRewardLinker could not find CompanyLevelManager.", Object().name);
        return;
    }
    if (!manager->AwardCompanyXP(amount, xpSource, GetReason()).accepted || !oneShot)
        return;

    // The session flag is set even when the shot is remembered, so CanGrant refuses without
    // relying on the preferences.
    hasGrantedThisSession = true;
    if (rememberOneShotInPlayerPrefs) {
        Prefs().SetInt(GetOneShotKey(), 1);
        PlayerPrefsSaveScheduler::RequestSave();
    }
}

// Without oneShot this is true however often XP was granted, even if a 1 is stored under the key.
bool CompanyXPRewardLinker::CanGrant() const {
    const bool remembered = rememberOneShotInPlayerPrefs && Prefs().GetInt(GetOneShotKey()) == 1;
    return !oneShot || !(hasGrantedThisSession || remembered);
}

std::string CompanyXPRewardLinker::GetReason() const {
    return TextOr(reason, Object().name);
}

std::string CompanyXPRewardLinker::GetOneShotKey() const {
    return TextOr(oneShotPlayerPrefsKey,
                  fmt::format("CompanyLevel_OneShot_{}_{}", Scenes().ActiveName(), Object().name));
}

} // namespace drennholt
