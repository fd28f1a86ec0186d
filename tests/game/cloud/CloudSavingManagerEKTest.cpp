/*
 * Tests how the game's profile is mirrored to the cloud: when it synchronises, what it accepts
 * from the cloud, and how it merges two devices' play. The cloud is local, and each device talks
 * to it through its own line, which a test can take down, hold back or count requests on. A
 * typical test plays on the first device, changes something behind its back or interrupts it, and
 * settles. It then often launches the second device on the same account, which shows what really
 * reached the cloud.
 */
#include "CloudGame.h"
#include "game/career/cloud/CompanyContractsCloudSaveData.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/cloud/CloudSaveEvents.h"
#include "platform/cloud/support/LocalCloud.h"
#include "support/AnalyticsRecorder.h"

#include <climits>

namespace drennholt {
namespace {

using enum LocalCloudLine::State;
using testing::ElementsAre;
using testing::HasSubstr;

class CloudSavingManagerEKTest : public testing::Test, public Referable {
protected:
    void Play(const Progress& progress) {
        game.Launch(line);
        game.Earn(progress);
        game.Settle();
    }

    void LaunchOther() {
        // The account has to be shared before the launch, or the device would start on its own.
        // Tests call this again later to relaunch the device and make it catch up.
        other.ShareAccountOf(game);
        other.Launch(otherLine);
        other.Settle();
    }

    /// As a device with no mirror, and so no scruples, might.
    void PutInCloud(const CloudValues& values) {
        CloudDevice writer;
        writer.ShareAccountOf(game);
        writer.Start(otherLine);
        // The writer first catches up with the cloud, so that its values go on top of what is
        // stored there. It uses the second line and leaves the first one's state and request count
        // alone.
        writer.Sync();
        for (const auto& entry : values)
            writer->Do([&] { Cloud().Set(entry.first, entry.second); });
        ASSERT_TRUE(writer.Sync());
    }

    // Declared before the two lines, which are constructed from it.
    LocalCloud cloud;
    std::shared_ptr<LocalCloudLine> line = std::make_shared<LocalCloudLine>(cloud);
    std::shared_ptr<LocalCloudLine> otherLine = std::make_shared<LocalCloudLine>(cloud);
    CloudGame game;
    CloudGame other;
};

TEST_F(CloudSavingManagerEKTest, WithNoCloudTheGameIsWholeAndQuiet) {
    // Level 3 is a promotion, and level 2 has a reward of its own.
    const Progress progress{
        .gold = 5, .name = "Marlow", .hasNurse = true, .speed = 1, .xp = 400, .weeklyRuns = 1, .tokens = 2};
    game.Launch(nullptr);
    // With nothing to wait for, the first synchronisation counts as done straight after the
    // launch.
    EXPECT_TRUE(game->Do([] { return Mirror().HasCompletedInitialSync(); }));
    game.Earn(progress);
    // Gives the periodic saves time to run, since Kill below skips the one at quitting.
    game->Run(10);
    EXPECT_FALSE(game->Logged(LogLevel::Warning, ""));

    // The saves made along the way are enough, without the one at quitting.
    game.Kill();
    game.Launch(nullptr);
    EXPECT_EQ(game.Held(), progress);
    game->Do([] {
        EXPECT_TRUE(Career().IsLevelRewardPending(2));
        EXPECT_TRUE(Career().IsPromotionRewardPending(3));
    });
    EXPECT_FALSE(exists(game.profile / "account"));
}

TEST_F(CloudSavingManagerEKTest, AFailedFirstSynchronisationStillEndsTheWaitAndLoadsNothing) {
    line->state = Down;
    game.Launch(line);
    game.Earn({.gold = 5});
    // The wait lasts about two seconds: it is still on at 1.9 and over by 2.2. The 5 gold earned
    // meanwhile must survive its end.
    game->Run(1.9);
    EXPECT_FALSE(game->Do([] { return Mirror().HasCompletedInitialSync(); }));
    game->Run(0.3);
    EXPECT_TRUE(game->Do([] { return Mirror().HasCompletedInitialSync(); }));
    EXPECT_EQ(game.Held().gold, 5);
}

TEST_F(CloudSavingManagerEKTest, ARunOfChangesMakesOneSynchronisationThreeSecondsAfterTheLast) {
    // Settles first, so that no request from the launch is counted below.
    Play({});
    const int before = line->requestCount;
    for (int change = 0; change < 10; ++change) {
        // Each change comes 0.5 seconds after the last, well within the three seconds, and so
        // starts the wait again.
        game->Run(0.5);
        game.Earn({.gold = 1});
    }
    // Pausing must neither send at once nor stop the wait: no request at 2.9 seconds, one by 3.1.
    game->SetPaused(true);
    game->Run(2.9);
    EXPECT_EQ(line->requestCount, before);
    game->Run(0.2);
    EXPECT_EQ(line->requestCount, before + 1);
    game->Run(20);
    EXPECT_EQ(line->requestCount, before + 1);
}

TEST_F(CloudSavingManagerEKTest, SettersCheckWhatTheyAreGivenAndReportIt) {
    Play({});
    // Keeps the device current for the whole test, so the shorthand functions work without Do.
    const Device::Scope scope(*game);
    FirebasePlayerAnalytics::MarkFirebaseReady(true);
    AnalyticsRecorder analytics;

    // The code is trimmed and its case ignored. "NURSE" is stored in the cloud under the key
    // "surgeonSkin", checked below.
    Mirror().SetSkinOwnership(" nurse ", true);
    // "MAIN" is not a skin to be owned: the call writes no preference and reports no event, which
    // is why six calls make five events.
    Mirror().SetSkinOwnership("MAIN", true);
    Mirror().SetSkinOwnership("BESTVALUE", true);
    // Taking "BESTVALUE" back leaves the "CARTOGRAPHER" skin that came with it.
    Mirror().SetSkinOwnership("BESTVALUE", false);
    EXPECT_FALSE(Mirror().SetPlayerName("x"));
    EXPECT_TRUE(Mirror().SetPlayerName(" Marlow "));

    EXPECT_EQ(Cloud().Get<bool>("surgeonSkin"), true);
    EXPECT_EQ(Cloud().Get<std::string>("playerNickname"), "Marlow");
    EXPECT_TRUE(Mirror().IsSkinOwned("Nurse") && Mirror().IsSkinOwned("CARTOGRAPHER"));
    EXPECT_FALSE(Mirror().IsSkinOwned("MAIN") || Mirror().IsSkinOwned("BESTVALUE") || Prefs().Has("MAIN"));
    EXPECT_THAT(analytics.Take("qv_cloud_save"),
                ElementsAre(HasSubstr("action=set_skin status=queued"), HasSubstr("message=true"),
                            HasSubstr("message=false"), HasSubstr("action=set_player_name status=invalid"),
                            HasSubstr("action=set_player_name status=queued")));
}

TEST_F(CloudSavingManagerEKTest, WhatTheCloudShouldNotHoldIsClampedRepairedOrIgnored) {
    Play({.name = "Marlow", .speed = 2, .xp = 300, .weeklyRuns = 3});
    // 1 << 32 is one past what 32 unsigned bits hold, and cutting it down to an int would quietly
    // give 0. The other entries are a balance far below zero, a text where a level belongs, a name
    // that is refused, JSON of the wrong shape and a blank save.
    PutInCloud({{"gold", std::int64_t{1} << 32},
                {"silver", INT64_MIN},
                {"UpgradeLevel_speed", "fast"},
                {"bestValueSkin", true},
                {"playerNickname", "x"},
                {"companyLevelV1", "{\"totalCxp\": []}"},
                {"companyContractsV1", " "}});
    int namesApplied = 0;
    game->Get<CloudSaveEvents>().playerNameApplied.Connect(this, [&] { ++namesApplied; });
    // The first call takes the bad values in, and settling then sends the device's own back.
    game.Sync();
    game.Settle();

    // No wallet can hold those balances, so the device keeps its own, and gives them back to the cloud.
    EXPECT_EQ(game.Held(), (Progress{0, 0, "Marlow", false, false, 2, 300, 3}));
    EXPECT_TRUE(game->Logged(LogLevel::Warning, "Refused the cloud's gold of 4294967296"));
    EXPECT_GT(namesApplied, 0);
    // The second device has nothing of its own, so what it holds shows that the cloud was
    // repaired.
    LaunchOther();
    EXPECT_EQ(other.Held().name, "Marlow");
    EXPECT_EQ(other.Held().silver, 0);
    // Owning the best-value pack in the cloud was enough to add this skin there.
    EXPECT_EQ(other->Get<CloudStore>().Get<bool>("cartographerSkin"), true);
}

TEST_F(CloudSavingManagerEKTest, ASkinThatEitherSideOwnsSurvivesAConflict) {
    Play({.hasNurse = true});
    // This launch comes before the account is shared, so both devices own skins that the other has
    // not heard of. Joining the accounts below is what brings about the conflict.
    other.Launch(otherLine);
    other.Earn({.hasMiner = true});
    other->Do([] { Mirror().SetSkinOwnership("BESTVALUE", true); });
    other.Settle();

    LaunchOther();
    game.Sync();
    // The result is the union of both sides, including "CARTOGRAPHER", which nobody set directly.
    for (const char* code : {"NURSE", "MINER", "BESTVALUE", "CARTOGRAPHER"})
        EXPECT_EQ(game->Get<Preferences>().GetInt(code), 1) << code;
}

TEST_F(CloudSavingManagerEKTest, AfterAResetTheCloudIsFilledAgainFromTheDevice) {
    const Progress progress{.gold = 5, .name = "Marlow", .hasMiner = true, .xp = 9, .weeklyRuns = 1};
    Play(progress);
    PutInCloud({{"stray", true}});
    // Makes the device take in the stray key first, so the reset has to get rid of it on both
    // sides.
    game.Sync();
    game->Do([] { Mirror().ResetAllData(); });
    game.Settle();

    LaunchOther();
    EXPECT_EQ(other.Held(), progress);
    EXPECT_FALSE(other->Get<CloudStore>().Snapshot().contains("stray"));
}

TEST_F(CloudSavingManagerEKTest, PlayDuringASynchronisationIsNotOverwrittenByItsAnswer) {
    Play({.gold = 500, .weeklyRuns = 3});
    // The request goes out with 500 gold, but its answer is held back while the game is played on.
    line->state = Holding;
    game->Do([] { Mirror().ForceSave(); });
    game->RunFrames(2);
    game.SpendGold(100);
    game.Earn({.name = "Marlow", .hasNurse = true, .speed = 1, .xp = 9, .weeklyRuns = 1});
    const Progress played = game.Held();

    // The answer still speaks of 500 gold and 3 runs. The device must stay at 400 and 4, and then
    // send those.
    line->Release();
    game.Settle();
    EXPECT_EQ(game.Held(), played);
    LaunchOther();
    EXPECT_EQ(other.Held(), played);
}

TEST_F(CloudSavingManagerEKTest, MerelyStartingOnAnotherDayDoublesNoProgressAndReturnsNoToken) {
    Play({.xp = 300, .weeklyRuns = 3, .tokens = 1});
    LaunchOther();
    // The second device stops with a copy that still has the token and 3 runs, both about to be
    // out of date.
    other.Quit();
    game->Do([] { ASSERT_TRUE(Contracts().TryUseDailyRerollToken(0)); });
    game.Earn({.weeklyRuns = 2});
    game.Settle();

    other.settings.utcNow += kTicksPerDay;
    LaunchOther();
    // Adding both sides up would give 3 + 5 = 8 runs, and the old copy would bring the spent token
    // back. Starting the game is not play, so 5 runs and no token remain.
    EXPECT_EQ(other.Held(), (Progress{.xp = 300, .weeklyRuns = 5}));
    // One check-in from each of the two days.
    EXPECT_EQ(other->Do([] { return Contracts().TryGetSnapshot("days").value().progress; }), 2);

    // Nor the other way about, when the cloud's side is the one that has only been started.
    game.Earn({.weeklyRuns = 1});
    game.Settle();
    EXPECT_EQ(game.Held().weeklyRuns, 6);
}

TEST_F(CloudSavingManagerEKTest, ALevelThatOnlyBothDevicesXpTogetherReachOffersItsReward) {
    // Each device alone gets to 130 XP, short of level 2. The merge gives 100 + 30 + 30 = 160, so
    // the level is reached while merging and its reward must be offered there.
    Play({.xp = 100});
    LaunchOther();
    other.Earn({.xp = 30});
    other.Settle();
    game.Earn({.xp = 30});
    game.Settle();
    other.Sync();

    for (CloudGame* device : {&game, &other})
        (*device)->Do([] {
            EXPECT_EQ(Career().TotalCxp(), 160);
            EXPECT_EQ(Career().CompanyLevel(), 2);
            EXPECT_TRUE(Career().IsLevelRewardPending(2));
        });
}

TEST_F(CloudSavingManagerEKTest, SavingOrLoadingTheCareerUnchangedIsNoChange) {
    Play({.xp = 300, .weeklyRuns = 3});
    // Neither losing focus nor pausing may leave anything to send when nothing was played.
    game->SetFocused(false);
    game->SetPaused(true);
    EXPECT_FALSE(game->Get<CloudStore>().HasPendingChanges());

    // Loading these makes the manager draw a set, and save.
    PutInCloud({{"companyContractsV1", CompanyContractsCloudSaveData().ToJson()}});
    game.Sync();
    EXPECT_FALSE(game->Get<CloudStore>().HasPendingChanges());
}

TEST_F(CloudSavingManagerEKTest, KilledAtAnyMomentTheGameComesBackAsItWasBeforeOrAfter) {
    Play({.gold = 500, .weeklyRuns = 3});
    // Before the preferences are saved; after that; with the request sent; answered; and saved again.
    for (const double seconds : {1.0, 2.0, 3.01, 3.04, 3.1, 5.0}) {
        const Progress before = game.Held();
        game.SpendGold(10);
        // Gold, silver and a run change together, so a restart that kept some of them and not
        // others would match neither before nor after.
        game.Earn({.silver = 7, .weeklyRuns = 1});
        const Progress after = game.Held();
        game->Run(seconds);
        game.Kill();

        game.Launch(line);
        game.Settle();
        // At 1.0 seconds the preferences are not yet saved, so the whole round is lost. From 2.0
        // on, the whole round must be there.
        EXPECT_EQ(game.Held(), seconds < 1.5 ? before : after) << seconds;
        LaunchOther();
        EXPECT_EQ(other.Held(), game.Held()) << seconds;
        // Lets this round's saves and requests finish, so the next kill hits its own moment.
        game->Run(5);
    }
}

TEST_F(CloudSavingManagerEKTest, KilledAroundAMergeTheGameMergesOnce) {
    Play({});
    LaunchOther();
    for (const double seconds : {0.0, 2.0, 3.02}) {
        // Both devices agree on this number when a round starts, and each adds one run. The merge
        // must give base + 2: a merge applied twice would count a run again, and a lost one would
        // fall short.
        const int base = game.Held().weeklyRuns;
        other.Earn({.weeklyRuns = 1});
        other.Settle();
        game.Earn({.weeklyRuns = 1});
        game.AwaitSync();
        // The time runs from the end of the synchronisation that merges, so the kill falls right
        // after it, or around the save and the request that follow.
        game->Run(seconds);
        game.Kill();

        game.Launch(line);
        game.Settle();
        EXPECT_EQ(game.Held().weeklyRuns, base + 2) << seconds;
        // Brings the second device up to the merged count, so the next round starts from common
        // ground.
        other.Sync();
    }
}

} // namespace
} // namespace drennholt
