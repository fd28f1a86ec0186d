/*
 * Answers questions about the career from its data alone: what a level costs, which level a total
 * of CXP reaches, and which rank or reward belongs to a level. The CXP methods all rest on
 * `GetCxpRequiredForLevel`, so a change there moves every total, level and progress bar together.
 * Ranks and rewards are found by two searches, one for an exact level and one for the highest
 * within a range. Figures out of range are pulled back into it instead of failing.
 */
#include "game/career/level/CompanyCareerTrack.h"

#include "game/career/CareerLocalization.h"

#include <functional>

namespace drennholt {

namespace {

constexpr auto kSetLevel = &CompanyLevelRewardSet::CompanyLevel;
constexpr auto kKeepsakeLevel = &CompanyPromotionRewardDefinition::UnlockCompanyLevel;

template <class Entry, class LevelOf>
const Entry* FindAt(const std::vector<Entry>& entries, LevelOf levelOf, int level) {
    // The pointer leads into the track's own list, so it is good only while the track lives and
    // the list is unchanged.
    const auto found = std::ranges::find(entries, level, levelOf);
    return found == entries.end() ? nullptr : &*found;
}

template <class Entry, class LevelOf>
const Entry* FindHighestBetween(const std::vector<Entry>& entries, LevelOf levelOf, int above, int upTo) {
    const Entry* highest = nullptr;
    for (const Entry& entry : entries) {
        const int level = std::invoke(levelOf, entry);
        // `above` rises with each find, so a later entry must be strictly higher and a tie keeps
        // the earlier one. For levels 5, 12 and 8 with a range above 4 up to 10, it takes 5,
        // passes over 12 and ends at 8.
        if (level > above && level <= upTo) {
            highest = &entry;
            above = level;
        }
    }
    return highest;
}

const RewardGrants& GrantsOf(const CompanyLevelRewardSet* set) {
    // One shared empty value stands in for a missing set, so the reference returned is valid
    // either way.
    return set ? set->rewards : CompanyCareerTrack::EmptyLevelRewards;
}

} // namespace

std::string CompanyCareerTrack::TrackName() const {
    return TextOr(trackName, "Company Career Track");
}

std::string CompanyCareerTrack::XpDisplayName() const {
    return TextOr(xpDisplayName, "Company XP");
}

std::string CompanyCareerTrack::ShortXpDisplayName() const {
    return TextOr(shortXpDisplayName, "CXP");
}

int CompanyCareerTrack::FutureExpandableMaxLevel() const {
    // Never below 50, which also keeps the bounds of the clamp below in order.
    return std::max(CompanyLevelConstants::FirstVersionMaxLevel, futureExpandableMaxLevel);
}

int CompanyCareerTrack::LiveMaxCompanyLevel() const {
    // A live maximum of 80 with room for only 60 reads as 60, and one of 0 reads as 1.
    return std::clamp(liveMaxCompanyLevel, 1, FutureExpandableMaxLevel());
}

int CompanyCareerTrack::GetCxpRequiredForLevel(int level) const {
    level = std::max(1, level);
    if (level >= LiveMaxCompanyLevel())
        return 0;

    // Single precision is part of the curve: anything wider could move a level under the players who hold it.
    const float curve = std::pow(static_cast<float>(level), std::max(1.0f, cxpGrowthExponent)) *
                        std::max(0.0f, curvedCxpIncrease);
    // Multiplied in 64 bits, since a large increase times a high level could overflow an int.
    const std::int64_t line = baseCxpToLevelTwo + std::int64_t{flatCxpIncreasePerLevel} * (level - 1);
    const bool checkpoint = reviewCheckpointInterval > 0 && level % reviewCheckpointInterval == 0;
    const int extra = checkpoint ? std::max(0, reviewCheckpointExtraCxp) : 0;
    // The extra is added after rounding. With the defaults, level 10 costs 272.4 for the curve and
    // 426 for the line, rounded to 698, plus 250 as a checkpoint: 948. The floor of 1 keeps a
    // level below the maximum from being free.
    return std::max(1, SaturatingAdd(RoundToInt(curve + static_cast<float>(line)), extra));
}

int CompanyCareerTrack::GetTotalCxpForLevel(int level) const {
    int total = 0;
    // Adds up the levels already passed, so level 1 begins at 0. A level beyond the live maximum
    // gives the total of the maximum.
    for (int passed = 1; passed < std::min(level, LiveMaxCompanyLevel()); ++passed)
        total = SaturatingAdd(total, GetCxpRequiredForLevel(passed));
    return total;
}

int CompanyCareerTrack::GetLevelForTotalCxp(int totalCxp) const {
    int level = 1;
    for (; level < LiveMaxCompanyLevel(); ++level) {
        // Pays for one level after another until the rest falls short. With the defaults, 300 CXP
        // pays 138 for level 1, and the remaining 162 does not cover the 195 of level 2, so the
        // level is 2.
        const int required = GetCxpRequiredForLevel(level);
        if (totalCxp < required)
            break;
        totalCxp -= required;
    }
    return level;
}

int CompanyCareerTrack::GetCxpIntoCurrentLevel(int totalCxp) const {
    // In the same example this is 162. At the maximum level it keeps growing with the total.
    return std::max(0, totalCxp - GetTotalCxpForLevel(GetLevelForTotalCxp(totalCxp)));
}

int CompanyCareerTrack::GetCxpToNextLevel(int totalCxp) const {
    // The floor matters at the maximum, where the requirement is 0 and the difference would be
    // negative.
    return std::max(0,
                    GetCxpRequiredForLevel(GetLevelForTotalCxp(totalCxp)) - GetCxpIntoCurrentLevel(totalCxp));
}

float CompanyCareerTrack::GetProgressToNextLevel01(int totalCxp) const {
    const int required = GetCxpRequiredForLevel(GetLevelForTotalCxp(totalCxp));
    // The maximum level requires 0, so the test also prevents a division by zero.
    return required > 0 ? static_cast<float>(GetCxpIntoCurrentLevel(totalCxp)) / static_cast<float>(required)
                        : 1;
}

CompanyRank CompanyCareerTrack::GetRankForLevel(int level) const {
    // The range starts above 0, so a rank set to unlock at 0 or below is never chosen. Empty when
    // no rank has begun yet.
    const CompanyRank* rank =
        FindHighestBetween(ranks, &CompanyRankDefinition::UnlockCompanyLevel, 0, std::max(1, level));
    return rank ? *rank : nullptr;
}

CompanyRank CompanyCareerTrack::GetNextRankAfterLevel(int level) const {
    CompanyRank next;
    // The list need not be sorted: the lowest level above the given one wins. Empty once the last
    // rank is reached.
    for (const CompanyRank& rank : ranks)
        if (rank->UnlockCompanyLevel() > level &&
            (!next || rank->UnlockCompanyLevel() < next->UnlockCompanyLevel()))
            next = rank;
    return next;
}

const CompanyPromotionRewardDefinition* CompanyCareerTrack::GetPromotionRewardForLevel(int level) const {
    return FindAt(promotionRewards, kKeepsakeLevel, level);
}

const CompanyPromotionRewardDefinition*
CompanyCareerTrack::GetHighestPromotionRewardBetween(int previous, int current) const {
    // A jump over several levels yields one keepsake at most: from 9 to 20, the highest of levels
    // 10 to 20.
    return FindHighestBetween(promotionRewards, kKeepsakeLevel, previous, current);
}

const CompanyPromotionRewardSet* CompanyCareerTrack::GetPromotionRewardSet(int level) const {
    return FindAt(promotionRewardSets, kSetLevel, std::max(1, level));
}

const RewardGrants& CompanyCareerTrack::GetPromotionRewardsForLevel(int level) const {
    return GrantsOf(GetPromotionRewardSet(level));
}

const RewardGrants& CompanyCareerTrack::GetHighestPromotionRewardsBetween(int previous, int current) const {
    // Searches the sets and not the keepsakes, so for the same jump the two may come from
    // different levels.
    return GrantsOf(FindHighestBetween(promotionRewardSets, kSetLevel, previous, current));
}

const CompanyLevelRewardSet* CompanyCareerTrack::GetLevelRewardSet(int level) const {
    return FindAt(levelRewards, kSetLevel, std::max(1, level));
}

const RewardGrants& CompanyCareerTrack::GetLevelRewardsForLevel(int level) const {
    return GrantsOf(GetLevelRewardSet(level));
}

bool CompanyCareerTrack::HasLevelRewardsForLevel(int level) const {
    // Looks at the grants and not at whether a set exists, so a level without a set is judged by
    // the shared empty grants.
    return HasClaimableReward(GetLevelRewardsForLevel(level));
}

} // namespace drennholt
