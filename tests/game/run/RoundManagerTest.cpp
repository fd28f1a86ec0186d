/*
 * Drives several simulated peers through whole rounds of the lab game and compares what each peer
 * ends up seeing, so that shared state, payment and timing are checked from more than one side. A
 * test joins players, asks which of them holds state authority, and sends sales and day ends
 * through that peer. It then lets simulated time run and reads the copies on the other peers.
 * Reading too early finds the old values, so the waits are part of each check. The quota and
 * reward arithmetic is tested separately, without a scene.
 */
#include "game/run/RoundManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/player/PlayerEvents.h"
#include "game/player/voice/MultiplayerAudioController.h"
#include "game/profile/CurrencyManager.h"
#include "game/run/RoundEvents.h"
#include "game/support/GameplayTest.h"
#include "platform/localisation/Localisation.h"
#include "support/Scenery.h"

namespace drennholt {

namespace {

/// The gameplay scene with its round controller, on every device.
class RoundManagerTest : public GameplayTest {
protected:
    using GameplayTest::GameplayTest;

    // The instance is looked up inside Do, in the context of that player's peer, so two players
    // give two copies of the controller. Tests read fields straight from the result but wrap calls
    // that change the round in Do, so that they run as that peer.
    static RoundManager& RoundOf(const Player& player) { return *player.Do(RoundManager::instance); }

    /// Whoever holds the controller now, of those given.
    static const Player& Authority(std::initializer_list<std::reference_wrapper<const Player>> players) {
        // The list holds reference wrappers, so the result refers to the caller's own variable. A
        // plain list of Player would hold copies that are gone once the calling statement ends.
        for (const Player& player : players)
            if (RoundOf(player).HasStateAuthority())
                return player;
        throw std::logic_error("Nobody holds the round controller.");
    }

    // Silver first, then gold, from the profile's wallet. This is separate from the run money in
    // currentCurrency, which sales raise at once; the wallet stays at zero until a cycle is
    // settled.
    static std::pair<int, int> Wallet(const Player& player) {
        return player.Do([] {
            const CurrencyManager& wallet = *CurrencyManager::instance();
            return std::pair(wallet.GetSilverCurrency(), wallet.GetGoldCurrency());
        });
    }

    /// The lab's readouts, and the run money, as this player reads them.
    static std::string Screens(const Player& player) {
        const RoundManager& round = RoundOf(player);
        return round.quotaText->Object().Get<Label>()->Text() + " | " +
               round.deadlineText->Object().Get<Label>()->Text() + " | " + round.currencyUI->Text();
    }

    // The value goes to the authority as an RPC, and the half second lets the new total reach the
    // other peers before a test reads them.
    void Sell(const Player& authority, int value) {
        authority.Do([&] { RoundOf(authority).UpdateItemsInLabRpc(value); });
        Run(0.5);
    }

    // A cycle starts at 3 days, so three calls bring the count to 0 and the fourth settles the
    // cycle. Each day costs half a second of simulated time, which tests with exact timing must
    // add to their own waits.
    void EndDays(const Player& authority, int count) {
        for (int day = 0; day < count; ++day) {
            authority.Do([&] { RoundOf(authority).DecreaseDayRpc(); });
            Run(0.5);
        }
    }
};

TEST(QuotaRulesTest, QuotasAndRewardsFollowTheTablesAndRoundHalvesToEven) {
    EXPECT_EQ(QuotaBoundsFor(1).minimum, 240);
    EXPECT_EQ(QuotaBoundsFor(6).maximum, 3658);
    EXPECT_EQ(QuotaBoundsFor(7).minimum, 3828);
    EXPECT_EQ(QuotaBoundsFor(7).maximum, 4288);
    // Alone, a player owes seven tenths of the quota: 360 gives 252. For 241 the product is 168.7
    // and the result 168, so here the fraction is dropped.
    EXPECT_EQ(SinglePlayerQuota(360), 252);
    EXPECT_EQ(SinglePlayerQuota(241), 168);

    struct Case {
        int run;
        bool met;
        int profit;
        int insurance;
        RunReward reward;
    };
    // Profit level 1 adds a tenth, turning 700 silver and 10 gold into 770 and 11. Level 6 pays
    // the same as level 0, so a level past the table gives no bonus, and -1 is accepted too. In
    // the rows with a missed quota, gold appears only where the insurance level is above zero.
    const Case cases[] = {
        {1, true, 0, 0, {700, 10}},    {1, true, 1, 0, {770, 11}},  {6, true, 5, 0, {5000, 125}},
        {2, false, 0, 0, {270, 0}},    {3, false, 2, 4, {429, 11}}, {1, true, 6, 0, {700, 10}},
        {9, false, -1, 10, {600, 30}}, {4, false, 0, 2, {390, 4}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(RunRewardFor(each.run, each.met, each.profit, each.insurance), each.reward)
            << "run " << each.run << (each.met ? " met" : " missed") << " at profit level " << each.profit;
    // Level 25 yields the same 30 gold as level 10 does in the run 9 case, so high insurance
    // levels stop adding gold.
    EXPECT_EQ(InsuranceGold(25), 30);
    EXPECT_EQ(GetCompanyContractLevelId(RoomLevel::Poolrooms), "poolrooms");
    EXPECT_EQ(GetCompanyContractLevelId(static_cast<RoomLevel>(9)), "");
}

TEST_F(RoundManagerTest, AMetQuotaPaysEveryPeerOnceAndDrawsTheNext) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const Player third = JoinGame();
    const Player& authority = Authority({first, second, third});
    const RoundManager& round = RoundOf(authority);
    EXPECT_GE(round.currentQuota, 240);
    EXPECT_LE(round.currentQuota, 360);
    EXPECT_EQ(round.currentCurrency, RoundManager::kStartingCurrency);

    const int quota = round.currentQuota;
    // The two sales add up to exactly the quota, which shows both that sales accumulate and that
    // reaching the quota without passing it counts as met.
    Sell(authority, quota - 40);
    Sell(authority, 40);
    EndDays(authority, 3);
    for (const Player& player : {first, second, third}) {
        // Zero days left is still a day to play. The quota is already covered here, yet nothing
        // may be paid until that day ends too.
        EXPECT_EQ(RoundOf(player).daysToQuota, 0);
        EXPECT_EQ(Wallet(player), std::pair(0, 0));
    }

    EndDays(authority, 1);
    // Asked again, by the authority and by another peer, the cycle has been paid.
    authority.Do([&] { RoundOf(authority).RewardPlayers(true); });
    // Peers are compared by address because any of them may hold the authority; this picks one
    // that doesn't.
    const Player& other = &authority.peer == &first.peer ? second : first;
    other.Do([&] { RoundOf(other).RewardPlayers(true); });
    Run(1);
    const int next = round.currentQuota;
    EXPECT_GE(next, 620);
    EXPECT_LE(next, 890);
    for (const Player& player : {first, second, third}) {
        const RoundManager& copy = RoundOf(player);
        EXPECT_EQ(Wallet(player), std::pair(700, 10));
        // A player has 30 after joining, and the met quota adds 100. Paying the cycle a second
        // time would show up here as well as in the wallet.
        EXPECT_EQ(player.Do([] { return CompanyLevelManager::instance()->TotalCxp(); }), 30 + 100);
        EXPECT_EQ(copy.currentRun, 2);
        EXPECT_FALSE(copy.IsGameOver());
        // The new cycle starts with nothing sold and 3 days, but the run money carries over: 107
        // to start with plus everything sold. With a quota of 300 the last readout would be 407.
        EXPECT_EQ(Screens(player), fmt::format("0 / {} | 3 days | {}", next, 107 + quota));
    }
}

TEST_F(RoundManagerTest, AMissedQuotaEndsTheGameForGoodAndPaysNothingInTheFirstCycle) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const Player& authority = Authority({first, second});
    int choked = 0;
    for (const Player& player : {first, second})
        player.peer.Get<PlayerEvents>().smokeDeathEnded.Connect(this, [&] { ++choked; });

    // Nothing has been sold, so the fourth day end finds the quota missed and the game over.
    EndDays(authority, 4);
    EXPECT_TRUE(RoundOf(first).IsGameOver());
    EXPECT_TRUE(RoundOf(second).portalOpening);
    EXPECT_FALSE(authority.peer.runner->Session()->isOpen);

    // The portal's closing sequence ends, a day ends, and the lab stays locked with nothing paid.
    authority.Do([&] {
        // Game over has to outlast both calls: the portal flag must read true again afterwards,
        // and the extra day end must neither push the count below 0 nor start run 2.
        RoundOf(authority).SetPortalOpening(false);
        RoundOf(authority).DecreaseDayRpc();
    });
    Run(20);
    // One event from each of the two peers; a sequence started twice would count higher.
    EXPECT_EQ(choked, 2);
    for (const Player& player : {first, second}) {
        EXPECT_TRUE(RoundOf(player).portalOpening);
        EXPECT_TRUE(RoundOf(player).CheckOpen());
        EXPECT_EQ(RoundOf(player).daysToQuota, 0);
        EXPECT_EQ(RoundOf(player).currentRun, 1);
        EXPECT_EQ(Wallet(player), std::pair(0, 0));
    }
    EXPECT_FALSE(authority.peer.runner->Session()->isOpen);
}

TEST_F(RoundManagerTest, AtGameOverEveryPeerSeesTheVentsOpenAndHearsTheirSmokeFillTheLab) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    // Evaluated in the player's own world, because animation, smoke object and sound are local to
    // each peer. A missing animator or smoke object reads as false, so the check before the smoke
    // can't crash on it.
    const auto smoke = [](const Player& player) {
        return player.Do([] {
            const RoundManager& round = *RoundManager::instance();
            const SceneObject* gas = World().FindTagged("SafeArea")->Parent()->FindChild("Smoke");
            return std::tuple(round.smokerDeathAnimator && round.smokerDeathAnimator->IsIn("open"),
                              gas && gas->IsActive(), Service<Mixer>().Find("smoke_hiss") != nullptr);
        });
    };
    // The last day ends half a second before the days are counted out, and the smoke comes 4.5 s after it.
    EndDays(Authority({first, second}), 4);
    ASSERT_TRUE(RoundOf(first).IsGameOver());
    // With the half second already spent in EndDays this is 4.2 s after the last day ended, just
    // short of 4.5. The next wait brings it to 4.8.
    Run(3.7);
    for (const Player& player : {first, second})
        EXPECT_EQ(smoke(player), std::tuple(false, false, false));
    Run(0.6);
    for (const Player& player : {first, second})
        EXPECT_EQ(smoke(player), std::tuple(true, true, true));
}

TEST_F(RoundManagerTest, ALateJoinerSeesTheSharedValuesAndOnlyTheSharedDayCountSetsTheRate) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const Player& authority = Authority({first, second});
    const Player& other = &authority.peer == &first.peer ? second : first;
    std::vector<int> shownToOther;
    other.peer.Get<RoundEvents>().daysToQuotaShown.Connect(this,
                                                           [&](int days) { shownToOther.push_back(days); });

    Sell(authority, 55);
    // Spending lowers the run money but not the progress towards the quota: 107 + 55 - 30 leaves
    // 132, while the readout still says 55 sold.
    authority.Do([&] { RoundOf(authority).ChargePlayer(30); });
    EndDays(authority, 1);
    Run(1);
    // Each also matches an empty list, so the separate check for emptiness is what proves that the
    // event fired at all. A single 3 would mean that a peer had announced a count of its own.
    EXPECT_THAT(shownToOther, testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(2)));

    const Player late = JoinGame();
    Run(1);
    const int quota = RoundOf(authority).currentQuota;
    for (const Player& player : {first, second, late})
        EXPECT_EQ(Screens(player), fmt::format("55 / {} | 2 days | 132", quota));
    std::vector<int> shownToLate;
    late.peer.Get<RoundEvents>().daysToQuotaShown.Connect(this,
                                                          [&](int days) { shownToLate.push_back(days); });
    // No day ends in these 3 seconds, so the late joiner must announce the shared count without a
    // change to prompt it.
    Run(3);
    EXPECT_THAT(shownToLate, testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(2)));
}

TEST_F(RoundManagerTest, TheDeadlineCountsDaysAsEachLanguageDoesAndNamesTheLastDay) {
    const Player english = JoinGame();
    const Player spanish = JoinGame();
    const Player turkish = JoinGame();
    // The language is set per peer. Only the number of days is shared, and each peer words it for
    // itself.
    spanish.Do([] { Service<Localisation>().SetLanguage("es"); });
    turkish.Do([] { Service<Localisation>().SetLanguage("tr"); });
    const Player& authority = Authority({english, spanish, turkish});
    const auto deadlines = [&] {
        std::vector<std::string> shown;
        for (const Player& player : {english, spanish, turkish})
            shown.push_back(
                player.Do([&] { return RoundOf(player).deadlineText->Object().Get<Label>()->Text(); }));
        return shown;
    };

    // The row index is the number of days ended, so row 0 is the opening state with 3 days left.
    // The row for one day needs the singular, and the row for zero is a phrase without a number.
    const std::vector<std::vector<std::string>> byDaysLeft{{"3 days", "3 días", "3 gün"},
                                                           {"2 days", "2 días", "2 gün"},
                                                           {"1 day", "1 día", "1 gün"},
                                                           {"Last day", "Último día", "Son gün"}};
    for (std::size_t day = 0; day < byDaysLeft.size(); ++day) {
        if (day > 0)
            EndDays(authority, 1);
        EXPECT_EQ(deadlines(), byDaysLeft[day]) << "day " << day + 1;
    }
}

TEST_F(RoundManagerTest, LeavingFreesTheMachinesThatTheLeaverHeld) {
    const Player first = JoinGame();
    const Player lever = JoinGame();
    const Player computer = JoinGame();
    lever.Do([&] { RoundOf(lever).SetPlayerInButton(true); });
    computer.Do([&] { RoundOf(computer).SetPlayerInComputer(true); });
    Run(1);
    EXPECT_TRUE(RoundOf(first).playerInButton);
    EXPECT_TRUE(RoundOf(first).playerInComputer);

    Quit(lever.peer);
    Run(1);
    EXPECT_FALSE(RoundOf(first).playerInButton);
    // Only the leaver's machine is freed; the computer is still in use by a player who stayed.
    EXPECT_TRUE(RoundOf(computer).playerInComputer);

    // The holder of the controller itself leaves: its successor frees the machine.
    const Player& authority = Authority({first, computer});
    const Player& stays = &authority.peer == &first.peer ? computer : first;
    // If the authority is the first player, this takes the computer over from the one already at
    // it. The machine must then follow its latest user, and come free when that user leaves.
    authority.Do([&] { RoundOf(authority).SetPlayerInComputer(true); });
    Run(1);
    Quit(authority.peer);
    Run(1);
    EXPECT_TRUE(RoundOf(stays).HasStateAuthority());
    EXPECT_FALSE(RoundOf(stays).playerInComputer);
}

TEST_F(RoundManagerTest, TheNextHolderResumesTheCycleWhereItWas) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const Player& authority = Authority({first, second});
    const Player& heir = &authority.peer == &first.peer ? second : first;
    const int quota = RoundOf(authority).currentQuota;
    Sell(authority, quota);
    EndDays(authority, 2);

    Quit(authority.peer);
    Run(1);
    RoundManager& round = RoundOf(heir);
    ASSERT_TRUE(round.HasStateAuthority());
    // The heir takes over the quota as drawn, neither redrawing it nor lowering it now that one
    // player is left.
    EXPECT_EQ(round.currentQuota, quota);
    EXPECT_EQ(round.daysToQuota, 1);
    EXPECT_EQ(round.currentCurrency, 107 + quota);

    // One day was left, so the first call brings the count to 0 and the second settles the cycle.
    // The payment rests on sales that were made under the previous holder.
    EndDays(heir, 2);
    EXPECT_EQ(round.currentRun, 2);
    EXPECT_EQ(Wallet(heir), std::pair(700, 10));
}

TEST_F(RoundManagerTest, WhenEveryoneDiesInTheLabTheRoundResetsADayEndsAndNoCompletionIsEarned) {
    const Player player = PlayAlone();
    RoundManager& round = RoundOf(player);
    const auto cxp = [&] { return player.Do([] { return CompanyLevelManager::instance()->TotalCxp(); }); };
    const int afterStart = cxp();
    EXPECT_EQ(afterStart, 30);
    int blinks = 0;
    player.peer.Get<RoundEvents>().blinked.Connect(this, [&] { ++blinks; });
    Place(player, {2, 0, 1});
    player.Do([&] { player.character->statusManager->ApplyDamage(1000); });
    ASSERT_TRUE(RunUntil([&] { return round.roundEnded.Get(); }, 8));
    EXPECT_TRUE(player.character->matchStatus->playerDead);
    // The end of the round doesn't cost a day by itself. The count drops to 2 only with the reset
    // that follows.
    EXPECT_EQ(round.daysToQuota, 3);

    ASSERT_TRUE(RunUntil([&] { return !round.roundEnded; }, 3.5));
    Run(0.5);
    EXPECT_EQ(blinks, 1);
    EXPECT_EQ(round.daysToQuota, 2);
    EXPECT_TRUE(player.character->matchStatus->IsAlive());
    EXPECT_EQ(player.character->statusManager->Health, 100);
    EXPECT_THAT(player.Feet(), IsWithin(0.1f, round.playerSpawnArea->Position()));
    EXPECT_EQ(cxp(), afterStart);

    // A round survived earns its completion, once however often the reset is asked for.
    Run(1);
    player.Do([&] {
        // Both calls come in the same step, before any time passes, so the second finds the reset
        // already asked for. Completion adds 45 once, from 30 to 75.
        round.PerformRoundReset();
        round.PerformRoundReset();
    });
    Run(0.5);
    EXPECT_EQ(cxp(), afterStart + 45);
}

TEST_F(RoundManagerTest, TheResetPutsThePlayerBackWhereTheShiftBeganFacingTheSameWay) {
    const Player player = PlayAlone();
    RoundManager& round = RoundOf(player);
    const Vec3 start = Horizontal(player.Feet());
    const Vec3 facing = player.character->Object().Forward();
    // Moved and turned away first, since a reset that left the player alone would otherwise pass.
    Place(player, {4, 0, 3}, 120);
    player.Do([&] { player.character->statusManager->ApplyDamage(1000); });
    ASSERT_TRUE(RunUntil([&] { return round.roundEnded.Get(); }, 8));
    ASSERT_TRUE(RunUntil([&] { return !round.roundEnded; }, 3.5));
    Run(0.5);

    EXPECT_THAT(Horizontal(player.Feet()), IsWithin(0.1f, start));
    EXPECT_THAT(player.character->Object().Forward(), IsWithin(0.01f, facing));
}

TEST_F(RoundManagerTest, TheResetAfterATeamDiesTakesTheEchoOffEveryPeer) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const auto echoing = [](const Player& player) {
        return player.Do([&] {
            const auto& audio = *MultiplayerAudioController::instance();
            return player.character->footsteps.source->group == audio.echoFootstep;
        });
    };
    for (const Player& player : {first, second})
        player.Do([&] {
            MultiplayerAudioController::instance()->StartEchoEffect(true);
            player.character->statusManager->ApplyDamage(1000);
        });
    // Without this, the later checks that the echo is gone would pass even if it had never
    // started.
    ASSERT_TRUE(echoing(first) && echoing(second));
    // The day count falls to 2 with the reset, so it serves as the sign that the reset has run.
    ASSERT_TRUE(RunUntil([&] { return RoundOf(first).daysToQuota == 2; }, 10));
    Run(0.5);
    for (const Player& player : {first, second}) {
        EXPECT_FALSE(echoing(player));
        EXPECT_TRUE(player.character->matchStatus->IsAlive());
    }
}

TEST_F(RoundManagerTest, TheClockHurtsThoseOutsideTheLabAndSparesThoseInIt) {
    const Player inside = JoinGame();
    const Player outside = JoinGame();
    const Player& authority = Authority({inside, outside});
    Place(outside, {0, 0, 12});
    int closes = 0;
    int blinks = 0;
    authority.peer.Get<RoundEvents>().portalCloseForced.Connect(this, [&] { ++closes; });
    inside.peer.Get<RoundEvents>().blinked.Connect(this, [&] { ++blinks; });
    authority.Do([&] { RoundOf(authority).SetPortalOpen(true); });
    Run(0.5);
    const RoundManager& round = RoundOf(inside);
    const auto shown = [&](const Ref<SceneObject>& object) {
        return inside.Do([&] { return object->IsActive(); });
    };

    // Called on the player outside, who may not hold the authority; the end of the round must
    // still reach the other peer.
    outside.Do([&] { RoundOf(outside).EndRoundTimer(); });
    Run(1);
    EXPECT_TRUE(RoundOf(inside).roundEnded);
    EXPECT_TRUE(shown(round.portalNewCollider));
    EXPECT_FALSE(shown(round.deathPanel->timerMessage));
    EXPECT_EQ(inside.character->statusManager->Health, 100);
    EXPECT_TRUE(inside.character->matchStatus->IsAlive());
    EXPECT_EQ(outside.character->statusManager->Health, 0);
    // Read from the inside player's copy of the other character, so the cause of death has to
    // travel between peers.
    EXPECT_EQ(*inside.Sees(outside)->matchStatus->playerDetail, "Left behind");
    EXPECT_EQ(closes, 0);
    // Now 4.2 s after the clock ran out. The portal is forced shut somewhere after the first
    // second, and only then do the collider give way and the message appear.
    Run(3.2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(shown(round.portalNewCollider));
    EXPECT_TRUE(shown(round.deathPanel->timerMessage));
    EXPECT_TRUE(round.deathPanel->inDeathAnimation);
    // This reaches 17.7 s with the round still ended. The last half second, up to 18.2, must bring
    // the reset and one blink from each of the two peers.
    Run(13.5);
    EXPECT_FALSE(shown(round.deathPanel->timerMessage));
    EXPECT_TRUE(RoundOf(inside).roundEnded);
    EXPECT_EQ(blinks, 0);
    Run(0.5);
    EXPECT_FALSE(RoundOf(inside).roundEnded);
    EXPECT_EQ(blinks, 2);
}

TEST_F(RoundManagerTest, WhenEveryoneDiesWithThePortalOpenTheDeathMessagesRunTenSecondsAndTheBlinkComesAt14) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const Player& authority = Authority({first, second});
    const Player& other = &authority.peer == &first.peer ? second : first;
    int closes = 0;
    int blinks = 0;
    authority.peer.Get<RoundEvents>().portalCloseForced.Connect(this, [&] { ++closes; });
    other.peer.Get<RoundEvents>().blinked.Connect(this, [&] { ++blinks; });
    authority.Do([&] { RoundOf(authority).SetPortalOpen(true); });
    Run(0.5);
    for (const Player& player : {first, second})
        player.Do([&] { player.character->statusManager->ApplyDamage(1000); });

    // As the other peer sees it, from the moment that the round ends there.
    const RoundManager& round = RoundOf(other);
    ASSERT_TRUE(RunUntil([&] { return round.roundEnded.Get(); }, 10));
    const auto shown = [&](const Ref<SceneObject>& object) {
        return other.Do([&] { return object->IsActive(); });
    };
    // Times count from the moment this peer sees the round end. The checks fall at 0.5, 5.5 and
    // 10.5 s, away from the changes of message, so small delays between peers don't matter.
    Run(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(round.deathPanel->inDeathAnimation);
    EXPECT_TRUE(shown(round.deathPanel->computerMessages));
    EXPECT_TRUE(shown(round.deathPanel->message1));
    EXPECT_FALSE(shown(round.deathPanel->message2));
    EXPECT_TRUE(
        other.Do([&] { return Camera::Main()->Object().Parent() == round.cameraDeathLocation.Get(); }));
    Run(5);
    EXPECT_FALSE(shown(round.deathPanel->message1));
    EXPECT_TRUE(shown(round.deathPanel->message2));
    Run(5);
    EXPECT_FALSE(shown(round.deathPanel->message2));
    EXPECT_FALSE(shown(round.deathPanel->computerMessages));
    EXPECT_FALSE(round.deathPanel->inDeathAnimation);
    // At 13.5 s the messages are long gone but no blink has come; the next second takes it past
    // 14.
    Run(3);
    EXPECT_TRUE(round.roundEnded);
    EXPECT_EQ(blinks, 0);
    // Each peer's routine ends with a blink for everyone. (Here nobody is reset, since the portal only
    // counts as open, and so the dead start the next end of round.)
    Run(1);
    EXPECT_EQ(blinks, 2);
}

} // namespace

} // namespace drennholt
