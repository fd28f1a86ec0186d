#pragma once

#include "game/career/level/CompanyLevelManager.h"

#include <string>

namespace drennholt {

/// Lets a button or a trigger in a scene grant company XP, if need be only once.
class CompanyXPRewardLinker : public Component {
public:
    void GrantConfiguredCompanyXP() { GrantCompanyXP(companyXpAmount); }
    /// An award that the manager refuses does not use up the one shot.
    void GrantCompanyXP(int amount);
    bool CanGrant() const;
    std::string GetReason() const;
    std::string GetOneShotKey() const;

    // The manager's own grants, to which nothing below applies.
    static void GrantRunStartedXP() { Forward(&CompanyLevelManager::GrantRunStartedXP); }
    static void GrantRunCompletionXP() { Forward(&CompanyLevelManager::GrantRunCompletionXP); }
    static void GrantItemSaleXP(int soldItemCount) {
        Forward(&CompanyLevelManager::GrantItemSaleXP, soldItemCount);
    }
    static void GrantQuotaSuccessXP() { Forward(&CompanyLevelManager::GrantQuotaSuccessXP); }
    static void GrantDailyCompanyContractXP() { Forward(&CompanyLevelManager::GrantDailyCompanyContractXP); }
    static void GrantWeeklyCompanyContractXP() {
        Forward(&CompanyLevelManager::GrantWeeklyCompanyContractXP);
    }
    static void GrantSpecialEventXP() { Forward(&CompanyLevelManager::GrantSpecialEventXP); }

    int companyXpAmount = 25;
    CompanyXpSource xpSource = CompanyXpSource::Manual;
    /// Blank for the object's name.
    std::string reason = "Inspector Reward";
    /// Once for as long as this component lives, or, when remembered, once a profile.
    bool oneShot = false;
    bool rememberOneShotInPlayerPrefs = false;
    /// Blank for a key made of the scene's name and the object's.
    std::string oneShotPlayerPrefsKey;
    bool warnIfManagerMissing = true;

private:
    template <class... Args>
    static void Forward(void (CompanyLevelManager::*grant)(Args...), Args... args) {
        if (CompanyLevelManager* manager = CompanyLevelManager::instance())
            (manager->*grant)(args...);
    }

    bool hasGrantedThisSession = false;
};

} // namespace drennholt
