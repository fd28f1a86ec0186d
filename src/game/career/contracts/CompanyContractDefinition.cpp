/*
 * Decides whether a contract is open to the player by holding its level and requirements against
 * the level manager and the preferences, and passes reward texts on to the localisation. No result
 * is stored here, so each call asks again.
 */
#include "game/career/contracts/CompanyContractDefinition.h"

#include "engine/core/Text.h"
#include "game/career/contracts/CompanyContractLocalization.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/level/CompanyLevelManager.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

bool HasReachedLevel(int level) {
    const CompanyLevelManager* career = CompanyLevelManager::instance();
    return !career || career->CompanyLevel() >= level;
}

} // namespace

std::string CompanyContractRewardDefinition::GetDisplayText() const {
    return CompanyContractLocalization::GetRewardDisplayText(*this);
}

bool CompanyContractUnlockRequirement::IsMet() const {
    using enum CompanyContractUnlockRequirementType;
    // A blank key counts as reached, so a key-based requirement without a key holds nothing back.
    // For the flag types below, a key stored with 0 also passes, because its presence is enough.
    const bool countReached = IsBlank(key) || Prefs().GetInt(key) >= requiredValue;
    switch (requirementType) {
    case CompanyLevelAtLeast: return HasReachedLevel(requiredValue);
    case MultiplayerAvailable: return IsMultiplayerMarkedAvailable();
    case PlayerPrefsIntAtLeast: return countReached;
    case PlayerPrefsFlagExists:
    case EnemyIntelUnlocked:
    case LevelUnlocked:
    case StoreTabAvailable:
    case CustomFlag: return countReached || Prefs().Has(key);
    }
    // Reached only by a value outside the enum, which then counts as met.
    return true;
}

bool CompanyContractDefinition::IsUnlocked() const {
    return HasReachedLevel(minimumCompanyLevel) &&
           std::ranges::all_of(unlockRequirements, &CompanyContractUnlockRequirement::IsMet);
}

} // namespace drennholt
