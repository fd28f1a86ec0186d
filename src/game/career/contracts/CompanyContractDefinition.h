#pragma once

#include "game/career/contracts/CompanyContractObjectiveType.h"

#include <algorithm>
#include <string>
#include <vector>

// A contract as a designer writes it. Its progress is a `CompanyContractState`.

namespace drennholt {

enum class CompanyContractCadence { Daily, Weekly };

enum class CompanyContractRewardType {
    Silver = 0,
    Gold,
    CompanyXP,
    DailyRerollToken = 20,
    DailyResetToken,
    WeeklyRerollToken,
    WeeklyResetToken,
};

struct CompanyContractRewardDefinition {
    /// "+250 SILVER"
    std::string GetDisplayText() const;

    CompanyContractRewardType rewardType = CompanyContractRewardType::Silver;
    int amount = 100;
};

/// All but `CompanyLevelAtLeast`, `PlayerPrefsIntAtLeast` and `MultiplayerAvailable` ask only that the key
/// is in the preferences.
enum class CompanyContractUnlockRequirementType {
    CompanyLevelAtLeast,
    PlayerPrefsFlagExists,
    PlayerPrefsIntAtLeast,
    EnemyIntelUnlocked,
    LevelUnlocked,
    MultiplayerAvailable,
    StoreTabAvailable,
    CustomFlag,
};

struct CompanyContractUnlockRequirement {
    bool IsMet() const;

    CompanyContractUnlockRequirementType requirementType =
        CompanyContractUnlockRequirementType::CompanyLevelAtLeast;
    std::string key;
    int requiredValue = 1;
};

struct CompanyContractObjectiveDefinition {
    int TargetAmount() const { return std::max(1, targetAmount); }

    CompanyContractObjectiveType objectiveType = CompanyContractObjectiveType::RunCompleted;
    int targetAmount = 1;
    /// Counts the event's value instead of its amount.
    bool useEventValueAsProgress = false;
    /// Empty accepts every target.
    std::vector<std::string> targetIds;
    /// These two are limits only when above 0.
    int minimumEventValue = 0;
    int maximumEventValue = 0;
    /// A limit from 0 up, for "without a single one".
    int maximumAllowedValue = -1;
    /// Counts different targets.
    bool countUniqueTargetIds = false;
    /// Counts each target by itself, and takes the best.
    bool requireSameTargetId = false;
};

struct CompanyContractDefinition {
    /// Whether the player may be given it now. With no level manager, no level holds a contract back.
    bool IsUnlocked() const;

    /// Compared ignoring case.
    std::string contractId = "contract_id";
    CompanyContractCadence cadence = CompanyContractCadence::Daily;
    /// The English texts. Screens go through `CompanyContractLocalization`.
    std::string title = "Company Contract";
    std::string objectiveText = "Complete the objective.";
    /// The relative chance of being drawn; never, at 0.
    float weight = 1;
    int minimumCompanyLevel = 1;
    std::vector<CompanyContractUnlockRequirement> unlockRequirements;
    CompanyContractObjectiveDefinition objective;
    std::vector<CompanyContractRewardDefinition> rewards;
};

} // namespace drennholt
