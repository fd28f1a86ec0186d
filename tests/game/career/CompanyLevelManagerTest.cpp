/*
 * Follows company experience from an award to the levels, promotions and rewards it brings. An
 * award is stored and announced first, then each level passed is reported in turn, and a level
 * with rewards is marked as waiting until it is claimed. The marks and the total live in Prefs, so
 * the tests read them there and also bring in totals from outside. Further tests cover the end of
 * the track, a changed track, and a world where the wallet, the contracts or the track is absent.
 */
#include "game/career/level/CompanyLevelManager.h"

#include "CareerTest.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "support/AnalyticsRecorder.h"

#include <climits>

namespace drennholt {
namespace {

using testing::IsEmpty;

constexpr int kLevel2 = 138;
// Levels 1 to 3 ask for 138, 195 and 254, so level 4 starts at 587, and this total reaches level
// 5.
constexpr int kLevel5 = 901;

// Level 3 has both a promotion set and level rewards. The promotion takes their place, so the 9999
// silver must never show up in a balance. Level 4 has no rewards at all.
constexpr auto kTrack = R"(
ranks: [{rankId: intern, rankName: Intern}, {rankId: temp, rankName: Temp, unlockCompanyLevel: 3}]
rewardDefinitions: [{rewardType: Silver}, {rewardType: Gold}, {rewardType: DailyResetToken, rewardName: Reset}]
promotionRewardSets:
  - {companyLevel: 3, rewards: [{reward: Silver, amount: 30}, {reward: Gold, amount: 3}, {reward: DailyResetToken}]}
levelRewards:
  - {companyLevel: 2, rewards: [{reward: Silver, amount: 20}]}
  - {companyLevel: 3, rewards: [{reward: Silver, amount: 9999}]}
  - {companyLevel: 5, rewards: [{reward: Gold, amount: 50}]}
)";

class CompanyLevelManagerTest : public CareerTest {
protected:
    void Listen() {
        Note(Service<CareerEvents>().companyLevelSaved, "saved");
        Note(Career().ProgressChanged,
             [](const CompanyLevelSnapshot& now) { return fmt::format("total {}", now.totalCxp); });
        Note(Career().LevelUpGranted, [](const CompanyLevelUpEvent& event) {
            return fmt::format("level {}-{} of {}, {}", event.levelBefore, event.levelReached,
                               event.currentSnapshot.companyLevel, event.reason);
        });
        Note(Career().PromotionGranted, [](const CompanyPromotionEvent& event) {
            return fmt::format("{}-{} at {}, {} gained", event.previousRank->RankId(),
                               event.currentRank->RankId(), event.levelReached, event.levelsGained);
        });
    }

    // Levels start at 1, so 0 can stand for nothing waiting.
    static int NextPendingLevel() {
        const auto claim = Career().TryGetNextPendingLevelReward();
        return claim ? claim->levelReached : 0;
    }
};

TEST_F(CompanyLevelManagerTest, AnAwardAnnouncesEachLevelOrPromotionInTurn) {
    AnalyticsRecorder analytics;
    FirebasePlayerAnalytics::MarkFirebaseReady(true);
    AddCareer(kTrack);
    Listen();
    // An award of 0 is refused without a save or a signal.
    EXPECT_FALSE(Career().AwardCompanyXP(0, CompanyXpSource::Debug, "nothing").accepted);
    EXPECT_THAT(Heard(), IsEmpty());

    Career().AwardCompanyXP(kLevel5, CompanyXpSource::Debug, "why");
    // Going from 1 to 5 gives one line per level, with the promotion standing in for 2-3. Every
    // level event already carries the final level, 5, and the promotion counts all 4 levels
    // gained. Levels 2 and 5 have rewards of their own, and a save follows each.
    EXPECT_EQ(Heard(),
              (Lines{"saved", "total 901", "level 1-2 of 5, why", "saved", "intern-temp at 3, 4 gained",
                     "level 3-4 of 5, why", "level 4-5 of 5, why", "saved"}));
    EXPECT_EQ(analytics.Take("qv_company"),
              Lines{"qv_company_xp action=awarded source=Debug applied_cxp=901 total_cxp=901 level=5"});
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_TotalCXP"), kLevel5);
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_RewardPending_2"), 1);
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_PromotionRewardPending_3"), 1);
    EXPECT_FALSE(Career().IsLevelRewardPending(3));
    EXPECT_FALSE(Career().IsLevelRewardPending(4));
}

TEST_F(CompanyLevelManagerTest, TheTotalStopsAtTheEndOfTheTrackUnlessItIsBanked) {
    // The track ends at 87697, so only 97 of the 200 can be applied. The result reports both
    // figures.
    AddCareer().ApplyCloudSaveState(87'600);
    const CompanyXpGrantResult last = Career().AddCompanyXPAndReturnResult(200);
    EXPECT_TRUE(last.accepted && last.reachedMaxLevel);
    EXPECT_EQ(std::tie(last.requestedCxp, last.appliedCxp, last.totalCxpBefore, last.totalCxpAfter),
              std::tuple(200, 97, 87'600, 87'697));

    Listen();
    // At the end of the track an award is turned down entirely, with no save and no signal.
    const CompanyXpGrantResult refused = Career().AddCompanyXPAndReturnResult(1);
    EXPECT_TRUE(!refused.accepted && refused.reachedMaxLevel);
    EXPECT_THAT(Heard(), IsEmpty());

    // With banking on, the total may pass the end of the track, but it still stops at INT_MAX.
    Career().allowCxpBankingAtMaxLevel = true;
    Career().AddCompanyXP(INT_MAX);
    EXPECT_EQ(Career().TotalCxp(), INT_MAX);
}

TEST_F(CompanyLevelManagerTest, ASaleEarnsMoreForMoreItemsUpToALimit) {
    AddCareer();
    // The first item earns 30 and each further one 10, up to 100: eight items give 30 + 7 * 10.
    // INT_MAX items must reach the same limit without overflowing on the way.
    for (const auto& [items, earned] : {std::pair{0, 0}, {1, 30}, {2, 40}, {8, 100}, {INT_MAX, 100}}) {
        const int before = Career().TotalCxp();
        Career().GrantItemSaleXP(items);
        EXPECT_EQ(Career().TotalCxp() - before, earned) << items;
    }
}

TEST_F(CompanyLevelManagerTest, RewardsWaitLowestFirstAndArePaidOnce) {
    CurrencyManager& wallet = AddWallet();
    AddContracts("{}");
    AddCareer(kTrack).AddCompanyXP(kLevel5);
    // Not even from inside the payment.
    Service<WalletEvents>().earned.Connect(this,
                                           [](auto, int) { EXPECT_FALSE(Career().ClaimLevelRewards(2)); });

    EXPECT_EQ(NextPendingLevel(), 2);
    EXPECT_TRUE(Career().ClaimLevelRewards(2));
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_RewardClaimed_2"), 1);
    // Level 3 is skipped because its reward is claimed as a promotion, and level 4 has none.
    EXPECT_EQ(NextPendingLevel(), 5);

    const CompanyPromotionRewardClaim promotion = Career().TryGetNextPendingPromotionReward().value();
    EXPECT_EQ(promotion.previousRank->RankId(), "intern");
    EXPECT_EQ(promotion.currentRank->RankId(), "temp");
    EXPECT_TRUE(Career().ClaimPromotionRewards(promotion.promotionRewardLevel));
    EXPECT_FALSE(Career().ClaimPromotionRewards(3));
    EXPECT_EQ(Prefs().GetInt("CompanyLevel_PromotionRewardClaimed_3"), 1);
    // 20 silver for level 2 plus 30 for the promotion make 50. The reset token has no amount in
    // the track and pays 100. The 50 gold of level 5 is still unclaimed.
    EXPECT_EQ(
        std::tuple(wallet.GetSilverCurrency(), wallet.GetGoldCurrency(), Contracts().DailyResetTokens()),
        std::tuple(50, 3, 100));

    // A total that drops takes a waiting level out of reach, and climbing again repeats no payment.
    Career().ApplyCloudSaveState(0);
    EXPECT_FALSE(Career().ClaimLevelRewards(5));
    Career().AddCompanyXP(kLevel5);
    // Levels 2 and 3 are passed again but keep their claimed marks, so only level 5 waits.
    EXPECT_EQ(NextPendingLevel(), 5);
    EXPECT_FALSE(Career().TryGetNextPendingPromotionReward());

    // A full reset clears the claimed marks too, so level 2 and the promotion can be earned anew.
    Career().ResetCompanyLevelProgress();
    Career().AddCompanyXP(kLevel5);
    EXPECT_EQ(NextPendingLevel(), 2);
    EXPECT_TRUE(Career().TryGetNextPendingPromotionReward());
}

TEST_F(CompanyLevelManagerTest, ALevelThatHasLostItsRewardsStopsWaiting) {
    AddCareer(kTrack).AddCompanyXP(kLevel5);
    CompanyCareerTrack poorer = *Career().CareerTrack();
    // Only the first two entries of a level count. Two blank ones fill those places and push the
    // real reward to third, where it is cut, so level 2 has nothing left to pay.
    poorer.levelRewards[0].rewards = {{}, {}, poorer.levelRewards[0].rewards[0]};
    Career().SetCareerTrack(std::make_shared<const CompanyCareerTrack>(poorer));
    EXPECT_EQ(NextPendingLevel(), 5);
    EXPECT_FALSE(Career().IsLevelRewardPending(2));
}

TEST_F(CompanyLevelManagerTest, WithoutTheOtherServicesRewardsGoIntoTheProfile) {
    AddCareer(kTrack).AddCompanyXP(kLevel5);
    EXPECT_TRUE(Career().ClaimPromotionRewards(3));
    // With no manager to pay through, the amounts go straight to the stored balances and a warning
    // is logged for each missing service.
    EXPECT_EQ(Prefs().GetInt(kGold), 3);
    EXPECT_EQ(Prefs().GetInt("CompanyContracts_DailyResetTokens"), 100);
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "CurrencyManager missing. Added 30 silver directly to"));
    EXPECT_TRUE(
        device->Logged(LogLevel::Warning, "CompanyContractsManager missing. Added 100 Reset directly to"));
}

TEST_F(CompanyLevelManagerTest, OnlyABareTotalFromOutsideReplaysItsLevels) {
    AddCareer(kTrack);
    Listen();
    // A cloud total is stored and announced without reporting the levels it passes. A negative one
    // counts as 0.
    Career().ApplyCloudSaveState(kLevel2);
    Career().ApplyCloudSaveState(-7);
    EXPECT_EQ(Heard(), (Lines{"saved", "total 138", "saved", "total 0"}));
    EXPECT_FALSE(Career().IsLevelRewardPending(2));

    // This route compares with the total of 0 left above and replays the climb, so level 2 is
    // announced and its reward waits.
    Career().ApplyLoadedTotalCxpFromExternalSave(kLevel2);
    EXPECT_EQ(Heard(), (Lines{"saved", "total 138", "level 1-2 of 2, External Save", "saved"}));
    EXPECT_EQ(NextPendingLevel(), 2);
}

TEST_F(CompanyLevelManagerTest, TheStoredTotalOutlastsAMissingOrEarlyTrack) {
    Prefs().SetInt(kTotalCxpKey, kLevel5);
    World().Create("Career").Add<CompanyLevelManager>();
    // Without a track there are no levels to award into, so the award is refused and the stored
    // 901 must stay as it is. The level reads 1 in the meantime.
    EXPECT_FALSE(Career().AddCompanyXPAndReturnResult(50).accepted);
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "no Company Career Track is assigned"));
    EXPECT_EQ(Career().CompanyLevel(), 1);
    EXPECT_EQ(Career().GetSnapshot().CurrentRankName(), "Unclassified Contractor");

    Restart();
    World().Wire([] {
        // The track is handed over as soon as the manager is added, and the level still has to
        // come from the stored total.
        World().Create("Career").Add<CompanyLevelManager>().SetCareerTrack(
            FromYaml<CompanyCareerTrack>(kTrack));
    });
    EXPECT_EQ(Career().CompanyLevel(), 5);
}

} // namespace
} // namespace drennholt
