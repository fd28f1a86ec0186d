#pragma once

#include "engine/core/DataNode.h"
#include "game/career/level/CompanyLevelRewardDefinition.h"
#include "game/career/level/CompanyRankDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace drennholt {

struct CompanyLevelConstants {
    static constexpr int FirstVersionMaxLevel = 50;
    static constexpr int FutureExpandableMaxLevel = 100;
};

/// The shape of a career: what each level costs in company XP (CXP), the ranks, and the rewards on the way.
/// It knows nothing of any player. Where two entries of a list tie, the earlier one wins.
struct CompanyCareerTrack {
    /// assets/data/career.yaml
    static std::shared_ptr<const CompanyCareerTrack> Load();
    /// Throws `AssetError`.
    static CompanyCareerTrack From(const DataNode& file);

    std::string TrackName() const;
    std::string XpDisplayName() const;
    std::string ShortXpDisplayName() const;
    int FutureExpandableMaxLevel() const;
    int LiveMaxCompanyLevel() const;
    const std::vector<CompanyRank>& Ranks() const { return ranks; }
    const std::vector<CompanyPromotionRewardDefinition>& PromotionRewards() const { return promotionRewards; }
    const std::vector<CompanyPromotionRewardSet>& PromotionRewardSets() const { return promotionRewardSets; }
    const std::vector<CompanyLevelRewardSet>& LevelRewards() const { return levelRewards; }

    /// From that level to the next; 0 at the maximum.
    int GetCxpRequiredForLevel(int level) const;
    /// The total at which that level begins.
    int GetTotalCxpForLevel(int level) const;
    int GetLevelForTotalCxp(int totalCxp) const;
    int GetCxpIntoCurrentLevel(int totalCxp) const;
    int GetCxpToNextLevel(int totalCxp) const;
    /// 1 at the maximum.
    float GetProgressToNextLevel01(int totalCxp) const;

    CompanyRank GetRankForLevel(int level) const;
    CompanyRank GetNextRankAfterLevel(int level) const;

    // "Between" leaves out the first level and takes in the second.
    const CompanyPromotionRewardDefinition* GetPromotionRewardForLevel(int level) const;
    const CompanyPromotionRewardDefinition* GetHighestPromotionRewardBetween(int previous, int current) const;
    const CompanyPromotionRewardSet* GetPromotionRewardSet(int level) const;
    const RewardGrants& GetPromotionRewardsForLevel(int level) const;
    const RewardGrants& GetHighestPromotionRewardsBetween(int previous, int current) const;
    const CompanyLevelRewardSet* GetLevelRewardSet(int level) const;
    const RewardGrants& GetLevelRewardsForLevel(int level) const;
    bool HasLevelRewardsForLevel(int level) const;

    /// What a level without a set brings.
    static inline const RewardGrants EmptyLevelRewards;

    /// A blank name reads as the usual one.
    std::string trackName;
    std::string xpDisplayName;
    std::string shortXpDisplayName;
    int liveMaxCompanyLevel = CompanyLevelConstants::FirstVersionMaxLevel;
    /// How far the live maximum may be raised.
    int futureExpandableMaxLevel = CompanyLevelConstants::FutureExpandableMaxLevel;

    // Level L costs base + flat * (L - 1) + curved * L ^ exponent, and the extra at each checkpoint.
    int baseCxpToLevelTwo = 120;
    int flatCxpIncreasePerLevel = 34;
    float curvedCxpIncrease = 18;
    float cxpGrowthExponent = 1.18f;
    /// 0 for no checkpoints.
    int reviewCheckpointInterval = 10;
    int reviewCheckpointExtraCxp = 250;

    /// No entry is empty.
    std::vector<CompanyRank> ranks;
    std::vector<CompanyPromotionRewardDefinition> promotionRewards;
    std::vector<CompanyPromotionRewardSet> promotionRewardSets;
    /// A level at which a rank begins pays its promotion's set instead.
    std::vector<CompanyLevelRewardSet> levelRewards;
};

} // namespace drennholt
