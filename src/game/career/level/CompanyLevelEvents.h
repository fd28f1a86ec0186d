#pragma once

#include "engine/core/EnumNames.h"
#include "game/career/level/CompanyLevelSnapshot.h"

#include <optional>
#include <string>

// What the level manager tells of awards, levels and rewards. All are values, good to be queued.

namespace drennholt {

enum class CompanyXpSource {
    Manual = 0,
    RunStarted = 5,
    RunCompletion = 10,
    ItemSale = 15,
    QuotaSuccess = 20,
    CompanyContractsDaily = 30,
    CompanyContractsWeekly = 40,
    SpecialEvent = 50,
    Debug = 999,
};

template <>
inline constexpr std::size_t kEnumLimit<CompanyXpSource> = 1000;

/// One award as a whole, however many levels it crossed.
struct CompanyXpAward {
    CompanyLevelSnapshot previousSnapshot;
    CompanyLevelSnapshot currentSnapshot;
    CompanyXpSource xpSource = CompanyXpSource::Manual;
    std::string reason;
    int requestedCxp = 0;
    /// Less than requested at the end of the track.
    int appliedCxp = 0;
};

struct CompanyXpGrantResult : CompanyXpAward {
    bool accepted = false;
    bool reachedMaxLevel = false;
    int totalCxpBefore = 0;
    int totalCxpAfter = 0;
};

/// One level of an award, at which no rank begins.
struct CompanyLevelUpEvent : CompanyXpAward {
    int levelBefore = 1;
    int levelReached = 1;
    RewardGrants levelRewards;
};

/// One level of an award, at which a rank begins.
struct CompanyPromotionEvent : CompanyXpAward {
    bool RankChanged() const { return previousRank != currentRank; }

    CompanyRank previousRank;
    CompanyRank currentRank;
    std::optional<CompanyPromotionRewardDefinition> promotionReward;
    /// By the whole award.
    int levelsGained = 0;
    int levelBefore = 1;
    int levelReached = 1;
    /// The level to claim by.
    int promotionRewardLevel = 0;
    RewardGrants promotionRewards;
};

/// A level's rewards on offer.
struct CompanyLevelRewardClaim {
    static CompanyLevelRewardClaim FromLevelUpEvent(const CompanyLevelUpEvent& event) {
        return {event.levelBefore, event.levelReached, event.currentSnapshot, event.levelRewards};
    }

    bool HasRewards() const { return HasClaimableReward(levelRewards, kMostLevelGrants); }

    int levelBefore = 1;
    int levelReached = 1;
    CompanyLevelSnapshot currentSnapshot;
    RewardGrants levelRewards;
};

/// A promotion's rewards on offer.
struct CompanyPromotionRewardClaim {
    bool HasRewards() const { return HasClaimableReward(promotionRewards, kMostPromotionGrants); }

    int levelBefore = 1;
    int levelReached = 1;
    int promotionRewardLevel = 0;
    CompanyLevelSnapshot currentSnapshot;
    CompanyRank previousRank;
    CompanyRank currentRank;
    RewardGrants promotionRewards;
};

} // namespace drennholt
