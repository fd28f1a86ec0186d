#include "CloudGame.h"
#include "platform/cloud/HttpCloudAccess.h"
#include "platform/cloud/support/CloudServerProcess.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace drennholt {
namespace {

const Progress kVeteran{
    .gold = 500, .silver = 70, .name = "Marlow", .hasNurse = true, .speed = 2, .xp = 1200, .weeklyRuns = 3};

/// The real server, and a first device that has been played on.
class TwoDevicesTest : public testing::Test {
protected:
    void SetUp() override {
        StartServer();
        Launch(first);
        first.Earn(kVeteran);
        first.Settle();
        second.ShareAccountOf(first);
    }

    void StartServer() {
        const std::string port = url.empty() ? "0" : url.substr(url.rfind(':') + 1);
        url = server.emplace(std::vector<std::string>{"--data", data.path, "--cloud-port", port}).Url();
    }

    void KillServer() {
        server->Send(SIGKILL);
        server->WaitForExit();
    }

    void Launch(CloudGame& game) { game.Launch(std::make_shared<HttpCloudAccess>(CloudUrl::Parse(url))); }

    TempFolder data;
    std::optional<CloudServerProcess> server;
    std::string url;
    CloudGame first;
    CloudGame second;
};

TEST_F(TwoDevicesTest, AReinstallGetsEverythingBackEvenFromAServerThatWasKilled) {
    first->Do([] {
        ASSERT_TRUE(Career().ClaimLevelRewards(2));
        Contracts().GrantDailyResetTokens(1);
        ASSERT_TRUE(Contracts().TryUseDailyResetToken());
    });
    first.Earn({.weeklyRuns = 2, .tokens = 2});
    first.Settle();
    KillServer();
    StartServer();

    // Later, and at level 1, it draws another daily contract than the one that is under way.
    second.settings.utcNow += kTicksPerHour;
    Launch(second);
    second.Settle();
    EXPECT_EQ(second.Held(), first.Held());
    second->Do([] {
        EXPECT_EQ(Contracts().TryGetSnapshot("senior").value().progress, 2);
        EXPECT_TRUE(Career().IsLevelRewardClaimed(2));
        EXPECT_TRUE(Career().IsLevelRewardPending(4));
        EXPECT_TRUE(Mirror().IsSkinOwned("NURSE"));
    });
}

TEST_F(TwoDevicesTest, SpendingOnOneReachesTheOther) {
    Launch(second);
    second.Settle();
    second.SpendGold(450);
    second.Earn({.weeklyRuns = 1});
    second.Settle();

    Launch(first);
    first.Settle();
    Progress expected = kVeteran;
    expected.gold = 50;
    expected.weeklyRuns = 4;
    EXPECT_EQ(first.Held(), expected);
}

TEST_F(TwoDevicesTest, OfflinePlayOnBothKeepsWhatEachEarnedAndMergesTheRestByEachKeysRule) {
    Launch(second);
    second.Settle();
    KillServer();

    first.Earn({.gold = 40, .name = "Kurtz", .hasMiner = true, .speed = 2, .xp = 50, .weeklyRuns = 1});
    EXPECT_FALSE(first.AwaitSync());
    // The other is played with no cloud at all, and both are closed in between.
    second.Launch(nullptr);
    second.Earn(
        {.gold = 10, .silver = 5, .name = "Harlequin", .speed = 1, .xp = 90, .weeklyRuns = 2, .tokens = 1});
    second.SpendGold(20);

    StartServer();
    for (CloudGame* game : {&first, &second, &first}) {
        Launch(*game);
        game->Settle();
    }
    const Progress merged{.gold = 500 + 40 + 10 - 20,
                          .silver = 75,
                          .name = "Harlequin",
                          .hasNurse = true,
                          .hasMiner = true,
                          .speed = 4,
                          .xp = 1340,
                          .weeklyRuns = 3 + 1 + 2,
                          .tokens = 1};
    EXPECT_EQ(first.Held(), merged);
    EXPECT_EQ(second.Held(), merged);
}

TEST_F(TwoDevicesTest, EarningApartWhileTheServerIsStoppedEndsWithTheSumOnBoth) {
    Launch(second);
    second.Settle();
    server->Send(SIGTERM);
    server->WaitForExit();

    // The same gold and XP on both: a change is a change even when both sides end on the same number.
    first.Earn({.gold = 40, .silver = 100, .xp = 50, .weeklyRuns = 1});
    second.Earn({.gold = 40, .silver = 200, .xp = 50, .weeklyRuns = 2});

    StartServer();
    for (CloudGame* game : {&first, &second, &first}) {
        Launch(*game);
        game->Settle();
    }
    Progress sum = kVeteran;
    sum.gold += 40 + 40;
    sum.silver += 100 + 200;
    sum.xp += 50 + 50;
    sum.weeklyRuns += 1 + 2;
    EXPECT_EQ(first.Held(), sum);
    EXPECT_EQ(second.Held(), sum);
    EXPECT_TRUE(
        second->Logged(LogLevel::Info, "Resolved conflict for silver: Cloud=170, Local=270, Final=370"));
}

TEST_F(TwoDevicesTest, AServerKilledMidWriteLosesNothingThatItAcknowledged) {
    Launch(second);
    second.Settle();
    int acknowledged = kVeteran.gold;
    for (int round = 0; round < 8; ++round) {
        first.Earn({.gold = 1});
        const int written = first.Held().gold;
        first->Do([] { Cloud().Synchronize(); });
        // Now before the first device's write, now while it is on its way or being stored, now after.
        std::jthread killer([this, round] {
            std::this_thread::sleep_for(std::chrono::milliseconds(round * round));
            server->Send(SIGKILL);
        });
        // A request that was never answered goes first, so a success may not have carried the newest gold.
        if (first.AwaitSync() && !first->Get<CloudStore>().HasPendingChanges())
            acknowledged = written;
        killer.join();
        server->WaitForExit();
        StartServer();

        Launch(second);
        second.Settle();
        const int stored = second.Held().gold;
        EXPECT_GE(stored, acknowledged) << round;
        EXPECT_LE(stored, written) << round;
    }
}

} // namespace
} // namespace drennholt
