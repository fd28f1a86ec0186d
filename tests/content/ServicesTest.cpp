/*
 * Runs the game's services without its menu, in a scene that WireServices fills, and checks what
 * they keep in the profile. Launch builds that scene, and the static helpers then reach the
 * managers through their instances, so they can be used only after it. Stop and Restart close the
 * game, after which the tests read the files or compare the state with that of the next start.
 */
#include "content/Services.h"

#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebaseStarter.h"
#include "support/FakeAdService.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class ServicesTest : public DeviceTest {
protected:
    // Add returns the index that Load takes. The scene is added at every launch, as a restarted
    // device has to be given it anew.
    void Launch() {
        Scenes().Load(Scenes().Add({"Splash", WireServices}));
        device->Run(2);
    }

    static CompanyContractsManager& Contracts() { return *CompanyContractsManager::instance(); }
    static CompanyLevelManager& Career() { return *CompanyLevelManager::instance(); }
    static CurrencyManager& Wallet() { return *CurrencyManager::instance(); }

    // The daily contracts followed by the weekly ones.
    static std::vector<CompanyContractSnapshot> AllContracts() {
        std::vector<CompanyContractSnapshot> all = Contracts().GetDailySnapshots();
        std::ranges::move(Contracts().GetWeeklySnapshots(), std::back_inserter(all));
        return all;
    }

    // Gathers what must survive a restart into one value that can be compared. The contract states
    // are copied out of the snapshots, so the result does not depend on managers that are gone
    // after the restart.
    static auto Profile() {
        std::vector<CompanyContractState> states;
        for (const CompanyContractSnapshot& contract : AllContracts())
            states.push_back(*contract.state);
        return std::tuple(Wallet().GetSilverCurrency(), Wallet().GetGoldCurrency(), Career().TotalCxp(),
                          states, Contracts().DailyRerollTokens(), Contracts().WeeklyResetTokens(),
                          Contracts().GetNextResetTicks(CompanyContractCadence::Weekly));
    }
};

TEST_F(ServicesTest, TheyOutlastTheirSceneAndLeaveTheirRecordsInTheProfile) {
    // A start error of a single space, which the crash report below has to give as "unknown".
    FakeAdService::Install().startError = " ";
    Launch();
    const std::size_t objects = World().ObjectCount();
    const Ref<CurrencyManager> wallet = CurrencyManager::instance();
    // Loads the scene that wires the services a second time. The same count of objects shows that
    // no second set was made, and the wallet held from before is still usable.
    Scenes().Load("Splash");
    device->RunFrames(3);
    EXPECT_EQ(World().ObjectCount(), objects);

    wallet->RewardCurrency(kGold, 12, "gameplay");
    FirebaseStarter::RecordException(std::runtime_error("a test"));
    // The files are read after the game has closed.
    Stop();

    EXPECT_THAT(ReadFile(profile / "analytics.jsonl").value(),
                HasSubstr(R"({"event":"qv_currency_earned","params":{"currency":"gold","amount":12,)"));
    EXPECT_THAT(ReadFile(*std::filesystem::directory_iterator(profile / "crashes")).value(),
                AllOf(HasSubstr("ads_init_requested = true"), HasSubstr("ads_init_error = unknown"),
                      HasSubstr("Startup scene: Splash"), HasSubstr("Analytics event: qv_currency_earned")));
}

TEST_F(ServicesTest, ADeviceWithoutAProfileFolderWritesNothing) {
    Stop();
    // An empty folder becomes the working directory, so a file written to a relative path would be
    // found there.
    const TempFolder workingFolder;
    const Path before = std::filesystem::current_path();
    current_path(workingFolder.path);
    settings.profileFolder.clear();
    Start();
    Launch();
    EXPECT_TRUE(FirebaseStarter::IsReady());
    FirebaseStarter::RecordException(std::runtime_error("a test"));
    Stop();
    // Goes back before the temporary folder is removed at the end of the test.
    current_path(before);

    EXPECT_TRUE(is_empty(workingFolder.path));
}

TEST_F(ServicesTest, AProfileSurvivesARestart) {
    Launch();
    Contracts().DebugGrantTestTokens();
    // Uses up one of the tokens just granted, so that the counts and the exchanged contract are
    // part of what has to survive.
    ASSERT_TRUE(Contracts().TryUseDailyRerollToken(1));
    Contracts().RecordRunCompleted();
    Contracts().RecordItemSold("TV", 1, 50, 100, false, false);
    Contracts().DebugCompleteFirstDaily();
    ASSERT_GT(Contracts().ClaimAllCompletedContracts(), 0);
    // Enough for level 4. Only level 2 is claimed before the restart, which leaves the promotion
    // at level 3 and the reward of level 4 pending.
    Career().AddCompanyXP(1000);
    ASSERT_TRUE(Career().ClaimLevelRewards(2));
    const auto before = Profile();
    ASSERT_GT(Wallet().GetSilverCurrency(), 0);

    // At once, with the last save still waiting for its quiet period.
    Restart(kTicksPerHour);
    Launch();
    EXPECT_EQ(Profile(), before);
    // What was claimed before the restart cannot be claimed again, neither the contracts nor level
    // 2.
    EXPECT_EQ(Contracts().ClaimAllCompletedContracts(), 0);
    EXPECT_FALSE(Career().ClaimLevelRewards(2));
    // Level 3 is passed over here because it is a promotion, which has a claim of its own in the
    // next line.
    EXPECT_EQ(Career().TryGetNextPendingLevelReward().value().levelReached, 4);
    EXPECT_TRUE(Career().ClaimPromotionRewards(3));
}

TEST_F(ServicesTest, ANewcomerIsGivenFullSetsOfBeginnersContracts) {
    for (int week = 0; week < 8; ++week) {
        // Each round starts a week later on the same profile, so new sets are due. Nothing is
        // played in between, and the player remains a beginner throughout.
        Restart(7 * kTicksPerDay);
        Launch();
        EXPECT_THAT(AllContracts(), testing::SizeIs(7));
        for (const CompanyContractSnapshot& contract : AllContracts())
            EXPECT_EQ(contract.definition->minimumCompanyLevel, 1) << contract.definition->contractId;
    }
}

} // namespace
} // namespace drennholt
