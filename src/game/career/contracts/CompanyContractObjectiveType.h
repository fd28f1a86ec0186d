#pragma once

#include "engine/core/EnumNames.h"

#include <string>

namespace drennholt {

/// What a contract counts. A run is one trip through the portal, except that `RunStarted` comes once a game.
enum class CompanyContractObjectiveType {
    RunStarted = 0,
    RunCompleted,
    RunCompletedAlive,
    RunCompletedNoDamage,
    RunCompletedNoPurchase,
    /// Target: an item brought to the lab or bought during the run.
    RunCompletedWithItem,
    RunCompletedWithFullInventory,
    /// Value: the sprint boosts used.
    RunCompletedWithLowSprintUse,
    RunCompletedAfterInRunShopPurchase,
    RunCompletedSolo,
    RunCompletedMultiplayer,
    /// A solo run counts only while multiplayer is marked unavailable.
    RunCompletedTeamOrFallbackSolo,

    // Target: the item's code. Value: what it is worth before the sale's percentage.
    ItemExtractedOrSold = 20,
    ItemSold,
    ItemSoldHighValue,
    ItemSoldLowValue,
    /// No target. Value: the sale's percentage.
    ItemsSoldAtSalePercent,
    DifferentItemTypesSold,
    /// This and the next are reported as `ItemsSoldAtSalePercent` is.
    ItemsSoldOnFirstQuotaDay,
    ItemsSoldBeforeFinalDay,

    QuotaValueAdded = 40,
    // Value: the days remaining.
    QuotaMet,
    QuotaMetWithDaysRemaining,
    QuotaMetFinalDay,

    // Target: the enemy's code.
    EnemyEncounterSurvived = 60,
    EnemyIntelUnlockedOrViewed,

    // Target: the level's id.
    LevelRunCompleted = 80,
    LevelItemExtractedOrSold,

    // Target: the code of what was bought.
    InRunShopItemBought = 100,
    UpgradeLevelBought,
    UpgradeLineLevelsBought,

    // Target: "gold" or "silver".
    CurrencyEarned = 120,
    CurrencySpent,

    SkinEquipped = 140,
    StoreTabsOpened,

    DailyRewardSlotClaimed = 160,
    RunRewardClaimed,

    // Target: the completed contract's id.
    DailyContractsCompleted = 180,
    WeeklyContractsCompleted,
    /// Target: "Daily" or "Weekly".
    CompletedRewardsClaimed,

    /// Target: the UTC date.
    DailyCheckIn = 200,

    /// Nothing in the game reports it.
    Custom = 999,
};

template <>
inline constexpr std::size_t kEnumLimit<CompanyContractObjectiveType> = 1000;

/// One report from play, to be matched against every active contract.
struct CompanyContractProgressEvent {
    CompanyContractObjectiveType objectiveType = CompanyContractObjectiveType::RunStarted;
    std::string targetId;
    int amount = 1;
    int eventValue = 0;
};

} // namespace drennholt
