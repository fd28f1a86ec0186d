#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace drennholt {

/// Numbered as `CompanyContractRewardType` is.
enum class CompanyLevelRewardType {
    Silver = 0,
    Gold,
    DailyRerollToken = 20,
    DailyResetToken,
    WeeklyRerollToken,
    WeeklyResetToken,
};

/// One kind of thing that a level or a promotion can bring.
struct CompanyLevelRewardDefinition {
    CompanyLevelRewardType RewardType() const { return rewardType; }
    std::string RewardName() const;
    const std::string& RewardIcon() const { return rewardIcon; }

    /// "+100 SILVER"
    std::string GetDisplayText(int amount) const;
    std::string GetDisplayName(bool upper) const;

    /// Pays through the wallet or the contracts; when that one is missing, straight into the preferences.
    void Claim(int amount) const;

    CompanyLevelRewardType rewardType = CompanyLevelRewardType::Silver;
    std::string rewardName = "Silver";
    /// A texture's name; empty for none.
    std::string rewardIcon;
    bool showPlusPrefix = true;
    bool useUppercaseName = true;
};

struct CompanyLevelRewardGrantDefinition {
    bool IsValid() const { return reward && amount > 0; }

    std::shared_ptr<const CompanyLevelRewardDefinition> reward;
    int amount = 100;
};

using RewardGrants = std::vector<CompanyLevelRewardGrantDefinition>;

/// As many as the pop-ups have slots for. Grants beyond them are never paid.
inline constexpr int kMostLevelGrants = 2;
inline constexpr int kMostPromotionGrants = 3;

/// Whether one of the first `maxRewards` grants is valid.
bool HasClaimableReward(const RewardGrants& grants, int maxRewards = kMostLevelGrants);

/// What reaching one level brings.
struct CompanyLevelRewardSet {
    int CompanyLevel() const { return std::max(1, companyLevel); }
    const RewardGrants& Rewards() const { return rewards; }

    int companyLevel = 2;
    RewardGrants rewards;
};

using CompanyPromotionRewardSet = CompanyLevelRewardSet;

/// A keepsake of a promotion. It is announced with the promotion, and pays nothing.
struct CompanyPromotionRewardDefinition {
    int UnlockCompanyLevel() const { return std::max(1, unlockCompanyLevel); }

    int unlockCompanyLevel = 1;
    std::string rewardCode = "memo";
    std::string rewardName = "Promotion Reward";
    std::string rewardDescription = "Prepared for a future reward hookup.";
    std::string rewardIcon;
    bool placeholderOnly = true;
};

} // namespace drennholt
