/*
 * Checks the curve of experience per company level and the lookups by level that sit on it. The
 * first test goes from the amount a level asks for, to the total at which it starts, to the
 * snapshot worked out from a total. The second feeds in settings outside their useful range and
 * expects a usable curve all the same. The third reads a small track from YAML and searches its
 * ranks and rewards. The tests share no state.
 */
#include "game/career/level/CompanyCareerTrack.h"

#include "CareerTest.h"

#include <climits>

namespace drennholt {
namespace {

TEST(CompanyCareerTrackTest, TheCurveHasItsKnownFiguresByDefaultAndAsShipped) {
    // The built-in defaults and the loaded track must agree on the figures below, so changing one
    // of them alone fails here.
    for (const CompanyCareerTrack& track : {CompanyCareerTrack(), *CompanyCareerTrack::Load()}) {
        // A level below 1 reads as level 1. Level 10 asks for more than level 11 because it
        // carries a checkpoint extra of 250 (948 against 698 without checkpoints). Level 50 is the
        // last and asks for nothing.
        for (const auto& [level, required] : {std::pair{-4, 138},
                                              {1, 138},
                                              {2, 195},
                                              {3, 254},
                                              {10, 948},
                                              {11, 765},
                                              {20, 1633},
                                              {49, 3529},
                                              {50, 0}})
            EXPECT_EQ(track.GetCxpRequiredForLevel(level), required) << level;
        for (const auto& [level, start] :
             {std::pair{0, 0}, {1, 0}, {2, 138}, {3, 333}, {50, 87'697}, {99, 87'697}})
            EXPECT_EQ(track.GetTotalCxpForLevel(level), start) << level;

        struct Row {
            int total, level, into, toNext;
            float progress;
        };
        // A negative total counts as 0. Level 49 starts at 87697 - 3529 = 84168, so 87696 is 3528
        // into it with 1 to go. At the last level progress is 1, although the level asks for 0.
        for (const Row row : {Row{INT_MIN, 1, 0, 138, 0},
                              {137, 1, 137, 1, 137 / 138.0f},
                              {138, 2, 0, 195, 0},
                              {87'696, 49, 3528, 1, 3528 / 3529.0f},
                              {87'697, 50, 0, 0, 1}}) {
            const auto at = CompanyLevelSnapshot::Of(track, row.total);
            EXPECT_EQ(std::tie(at.companyLevel, at.cxpIntoCurrentLevel, at.cxpToNextLevel,
                               at.progressToNextLevel01),
                      std::tie(row.level, row.into, row.toNext, row.progress));
        }
    }
}

TEST(CompanyCareerTrackTest, OddSettingsStillMakeACurve) {
    using Track = CompanyCareerTrack;
    EXPECT_EQ(Track{.liveMaxCompanyLevel = 0}.GetLevelForTotalCxp(9999), 1);
    EXPECT_EQ(Track{.liveMaxCompanyLevel = 120}.LiveMaxCompanyLevel(), 100);
    // An expandable maximum below the live one does not pull the live one down from 50.
    EXPECT_EQ(Track{.futureExpandableMaxLevel = 30}.LiveMaxCompanyLevel(), 50);
    // An exponent below 1 acts as 1. Level 2 then costs the base 120, one flat step of 34 and 18 *
    // 2 = 36.
    EXPECT_EQ(Track{.cxpGrowthExponent = 0.2f}.GetCxpRequiredForLevel(2), 120 + 34 + 36);
    EXPECT_EQ(Track{.curvedCxpIncrease = -5}.GetCxpRequiredForLevel(2), 120 + 34);
    // 120 + 2.5 gives 122, so a half is not rounded up here.
    EXPECT_EQ(Track{.curvedCxpIncrease = 2.5f}.GetCxpRequiredForLevel(1), 122);
    EXPECT_EQ(Track{.reviewCheckpointInterval = 0}.GetCxpRequiredForLevel(10), 698);
    EXPECT_EQ(Track{.baseCxpToLevelTwo = -900}.GetCxpRequiredForLevel(1), 1);
    // The sum over the levels has to stop at INT_MAX instead of overflowing.
    EXPECT_EQ((Track{.flatCxpIncreasePerLevel = INT_MAX, .cxpGrowthExponent = 90}.GetTotalCxpForLevel(50)),
              INT_MAX);
}

TEST(CompanyCareerTrackTest, FindsRanksAndRewardsByLevel) {
    // The ranks are deliberately out of level order, and two share level 10, where the one listed
    // first wins.
    const auto track = FromYaml<CompanyCareerTrack>(R"(
        ranks: [{rankId: first, rankName: A, unlockCompanyLevel: 10}, {rankId: low, rankName: B, unlockCompanyLevel: 3},
                {rankId: tied, rankName: C, unlockCompanyLevel: 10}]
        rewardDefinitions: [{rewardType: Gold}]
        promotionRewards: [{unlockCompanyLevel: 3, rewardCode: pen}, {unlockCompanyLevel: 10, rewardCode: mug}]
        promotionRewardSets: [{companyLevel: 3, rewards: [{reward: Gold, amount: 3}]},
                              {companyLevel: 10, rewards: [{reward: Gold, amount: 10}]}]
        levelRewards: [{companyLevel: 70, rewards: [{reward: Gold, amount: 0}, {reward: Gold}, {reward: Gold}]}])");

    EXPECT_FALSE(track->GetRankForLevel(2));
    EXPECT_EQ(track->GetRankForLevel(9)->RankId(), "low");
    EXPECT_EQ(track->GetRankForLevel(10)->RankId(), "first");
    EXPECT_EQ(track->GetNextRankAfterLevel(3)->RankId(), "first");
    EXPECT_FALSE(track->GetNextRankAfterLevel(10));

    EXPECT_EQ(track->GetHighestPromotionRewardBetween(1, 10)->rewardCode, "mug");
    EXPECT_EQ(track->GetHighestPromotionRewardsBetween(2, 9).at(0).amount, 3);
    // The lower bound is excluded and the upper included: 2 to 9 finds the set at level 3, while 3
    // to 9 finds none.
    EXPECT_TRUE(track->GetHighestPromotionRewardsBetween(3, 9).empty());

    // Brought within the track, cut to two grants, and worth at least 1.
    ASSERT_EQ(track->GetLevelRewardsForLevel(50).size(), 2u);
    EXPECT_EQ(track->GetLevelRewardsForLevel(50)[0].amount, 1);
    EXPECT_FALSE(track->HasLevelRewardsForLevel(49));
}

} // namespace
} // namespace drennholt
