#pragma once

#include "game/career/level/CompanyCareerTrack.h"

#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// Which levels' rewards wait to be claimed and which have been, as two flags a level in the preferences.
/// There is one ledger for ordinary levels and one for promotions.
struct RewardLedger {
    std::string PendingKey(int level) const;
    std::string ClaimedKey(int level) const;
    bool IsPending(int level) const;
    bool IsClaimed(int level) const;

    // These two only write: the caller ends with `PublishCompanyLevelKeys`.
    void SetFlags(int level, bool pending, bool claimed) const;
    /// False when the level has nothing to pay, or has paid already.
    bool MarkPending(const CompanyCareerTrack& track, int level) const;

    void ClearPending(int level) const;

    // Either of these clears a waiting level whose rewards have since been taken off the track.
    std::optional<int> LowestClaimable(const CompanyCareerTrack& track, int upToLevel) const;
    /// Pays a waiting level's rewards.
    bool Claim(const CompanyCareerTrack& track, int level) const;

    std::string_view pendingKeyPrefix;
    std::string_view claimedKeyPrefix;
    const RewardGrants& (CompanyCareerTrack::*grantsAt)(int level) const;
    int mostGrants;

private:
    bool HasRewards(const CompanyCareerTrack& track, int level) const;
    bool IsStillClaimable(const CompanyCareerTrack& track, int level) const;
};

inline constexpr RewardLedger kLevelRewardLedger{"CompanyLevel_RewardPending_", "CompanyLevel_RewardClaimed_",
                                                 &CompanyCareerTrack::GetLevelRewardsForLevel,
                                                 kMostLevelGrants};
inline constexpr RewardLedger kPromotionRewardLedger{
    "CompanyLevel_PromotionRewardPending_", "CompanyLevel_PromotionRewardClaimed_",
    &CompanyCareerTrack::GetPromotionRewardsForLevel, kMostPromotionGrants};

/// Requests a save and tells the `CareerEvents`.
void PublishCompanyLevelKeys();

} // namespace drennholt
