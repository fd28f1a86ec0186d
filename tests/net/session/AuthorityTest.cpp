/*
 * Tests who holds a shared object while several peers on a simulated network request it, release
 * it, leave or lose their line. Most tests act through With on one peer's copy, let the network
 * settle and then compare the journals or states of the peers. Tests that are about the moments in
 * between run frame by frame and watch who ticks.
 */
#include "net/support/ToyGame.h"

#include <algorithm>
#include <set>

namespace drennholt {
namespace {

using testing::ElementsAre;

class AuthorityTest : public AnyWeatherTest {
protected:
    // Players are numbered from 1 in the order of joining, so peers[0] is player 1 and the master,
    // while peers[1] is player 2 and the crate's first holder. The journals are emptied last, so
    // that they show only what a test does.
    void SetUp() override {
        for (int count = 0; count < 4; ++count)
            Join();
        crate = Spawn(*peers[1], Crate());
        SettleAndForget();
    }

    static void Request(Toy& toy) { toy.NetObject()->RequestStateAuthority(); }
    static void Release(Toy& toy) { toy.NetObject()->ReleaseStateAuthority(); }

    NetworkId crate;
};
IN_EVERY_WEATHER(AuthorityTest);

// Another peer may despawn the item during the wait, so the reference is checked again afterwards.
// Nothing is awaited between that check and Despawn, so the item is counted while it is still
// held. The counter must outlive the routine.
Routine PickUp(Ref<NetworkObject> item, int* pickedUp) {
    item->RequestStateAuthority();
    co_await Until([=] { return !item || item->HasStateAuthority(); });
    if (item) {
        ++*pickedUp;
        item->Despawn();
    }
}

TEST_P(AuthorityTest, AnItemThatThreeReachForIsPickedUpOnce) {
    int pickedUp = 0;
    std::vector<RoutineHandle> attempts;
    for (const int index : {0, 2, 3})
        With(*peers[index], crate, [&](Toy& toy) {
            attempts.push_back(toy.Runner()->StartRoutine(PickUp(toy.NetObject(), &pickedUp)));
        });
    Settle();
    EXPECT_EQ(pickedUp, 1);
    // The two who come too late must finish as well, which they do once their item is gone.
    EXPECT_TRUE(std::ranges::none_of(attempts, &RoutineHandle::IsRunning));
}

TEST_P(AuthorityTest, EveryoneWhoAsksHasATurnAndOnlyTheHolderTicks) {
    std::set<PlayerId> tickers;
    for (const auto& peer : peers)
        With(*peer, crate, [&](Toy& toy) {
            toy.onTick = [&] { tickers.insert(toy.Runner()->LocalPlayer()); };
            if (toy.Runner()->LocalPlayer() > 2)
                Request(toy);
        });
    Settle();
    // Player 2 ticks as the first holder, then 3 and 4 have their turns; player 1 never asks and
    // never ticks.
    EXPECT_THAT(tickers, ElementsAre(2, 3, 4));

    tickers.clear();
    RunFrames(5);
    EXPECT_THAT(tickers, ElementsAre(peers[0]->Find<NetworkObject>(crate)->StateAuthority()));
}

TEST_P(AuthorityTest, WhatIsReleasedGoesToTheMasterWithItsLastState) {
    With(*peers[1], crate, [](Toy& toy) {
        toy.health = 1;
        toy.Object().SetPosition(kRight);
        Release(toy);
        // Written after the release, so this must not reach anyone: health stays 1. The call after
        // it needs no authority and is still carried out, by the new holder.
        toy.health = 2;
        toy.RequestAddRpc(5);
    });
    Settle();
    // The master has no one to release it to, and its journal shows no further change of hands.
    With(*peers[0], crate, Release);
    Settle();

    EXPECT_THAT(TakeJournal(*peers[0]),
                ElementsAre("Crate is mine", "Crate adds 5 to 0", "Crate changed to 5"));
    for (const int index : {1, 2})
        EXPECT_THAT(TakeJournal(*peers[index]), ElementsAre("Crate is another's", "Crate changed to 5"));
    for (const auto& peer : peers) {
        EXPECT_EQ(peer->Find<Toy>(crate)->health, 1);
        EXPECT_EQ(peer->Find<Toy>(crate)->Object().Position(), kRight);
    }
}

TEST_P(AuthorityTest, ALeaverTakesTheirOwnAlongAndLeavesTheRestToTheMaster) {
    const NetworkId avatar = Spawn(*peers[1], Avatar());
    With(*peers[1], crate, [](Toy& toy) { toy.NetObject()->AssignInputAuthority(2); });
    Settle();
    // An avatar stays with its player, so this request must come to nothing.
    With(*peers[2], avatar, Request);
    SettleAndForget();
    EXPECT_EQ(peers[2]->runner->PlayerObject(2)->StateAuthority(), 2);

    Quit(*peers[1]);
    Settle();
    EXPECT_THAT(TakeJournal(*peers[0]), ElementsAre("Avatar despawned", "Crate misses 2", "Crate is mine"));
    for (const auto& peer : peers) {
        EXPECT_FALSE(peer->runner->PlayerObject(2));
        EXPECT_EQ(peer->Find<NetworkObject>(crate)->StateAuthority(), 1);
        EXPECT_EQ(peer->Find<NetworkObject>(crate)->InputAuthority(), kNoPlayer);
    }
}

TEST_P(AuthorityTest, ACallInFlightToAHolderWhoVanishesReachesTheHeir) {
    // Cutting the line tells nobody that the holder is gone; the others find out by its silence.
    // The amounts 1 and 10 make the sum telling: 10 would mean that the first call was lost, 12
    // that it counted twice.
    peers[1]->line->isCut = true;
    With(*peers[2], crate, [](Toy& toy) { toy.RequestAddRpc(1); });
    With(*peers[0], crate, [](Toy& toy) { toy.RequestAddRpc(10); });
    Run(protocol::kSilenceLimit);
    Settle();
    for (const int index : {0, 2, 3})
        EXPECT_EQ(peers[index]->Find<Toy>(crate)->count, 11);
}

TEST_P(AuthorityTest, InAScrambleThereAreNeverTwoHoldersAndEveryCallCountsOnce) {
    Random random(GetParam().seed);
    int calls = 0;
    std::set<PlayerId> holders;
    std::set<PlayerId> acting;
    for (int frame = 0; frame < 12000; ++frame) {
        // True at frames 1500, 4500, 7500 and 10500, so four peers leave in the course of the
        // test, each replaced before the scramble goes on.
        if (frame % 3000 == 1500) {
            // Whoever holds it, if anyone does just now, or else the master.
            const auto holds = [&](const auto& peer) {
                return peer->template Find<Toy>(crate)->HasStateAuthority();
            };
            const auto leaver = std::ranges::find_if(peers, holds);
            Quit(**(leaver == peers.end() ? peers.begin() : leaver));
            ASSERT_TRUE(RunUntil([&] { return peers[0]->runner->Players().size() == 3; }));
            TestPeer& newcomer = Join();
            ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(newcomer.Find<Toy>(crate)); }));
        }
        With(*random.Pick(peers), crate, [&](Toy& toy) {
            toy.onTick = [&] { acting.insert(toy.Runner()->LocalPlayer()); };
            if (random.Chance(0.05f))
                Release(toy);
            if (random.Chance(0.1f))
                Request(toy);
            toy.RequestAddRpc(1);
            ++calls;
        });
        // merge leaves behind the players that holders already has, so without this a former
        // holder would be counted beside the present one.
        acting.clear();
        RunFrames();
        ASSERT_LE(acting.size(), 1);
        holders.merge(acting);
    }
    Settle();
    Settle();

    // Rules out an empty success, in which the crate hardly ever changed hands.
    EXPECT_GE(holders.size(), 4);
    const PlayerId holder = peers[0]->Find<NetworkObject>(crate)->StateAuthority();
    for (const auto& peer : peers) {
        EXPECT_EQ(peer->Find<Toy>(crate)->count, calls);
        EXPECT_EQ(peer->Find<NetworkObject>(crate)->StateAuthority(), holder);
    }
}

TEST_P(AuthorityTest, TimeIsTheSameEverywhereAndATimerSurvivesAHandOver) {
    Quit(*peers[3]);
    Settle();
    TestPeer& latecomer = Join();
    Settle();
    for (const auto& peer : peers)
        EXPECT_NEAR(peer->runner->SimulationTime(), peers[0]->runner->SimulationTime(), 0.07);

    const double lit = network.Now();
    With(*peers[1], crate, [](Toy& toy) { toy.fuse = TickTimer::After(40); });
    // Asked for right after the fuse is lit, so the timer has to move to the new holder while it
    // runs.
    With(latecomer, crate, Request);
    Settle();

    const Ref<Toy> toy = latecomer.Find<Toy>(crate);
    std::optional<double> wentOff;
    int lastTick = 0;
    toy->onTick = [&] {
        // The exchange stores this tick and returns the one before, so ticks may repeat but not go
        // back, even across the hand-over.
        EXPECT_GE(toy->Runner()->Tick(), std::exchange(lastTick, toy->Runner()->Tick()));
        if (toy->fuse->Expired())
            wentOff = network.Now();
    };
    ASSERT_TRUE(RunUntil([&] { return wentOff.has_value(); }));
    // Measured by the network's clock rather than a peer's, so a timer started anew by the
    // hand-over would show up as late.
    EXPECT_NEAR(*wentOff - lit, 40, 0.07);
}

} // namespace
} // namespace drennholt
