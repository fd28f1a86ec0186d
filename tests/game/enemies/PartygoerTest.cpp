/*
 * Follows one real partygoer through its round of waving, following, chasing and striking, with
 * one or two players in the lab. While following it leaves balloons, and popping one is what turns
 * following into a chase, so the tests reach the later states through FollowUntilABalloon and then
 * Pop. Decisions such as the state and the target are read on the holder's peer, while sounds,
 * animation, balloons and the strike's collider are checked on the other peer as well.
 */
#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/player/StatusManager.h"
#include "game/run/RoundEvents.h"

namespace drennholt {

namespace {

using State = PartygoerAI::State;

/// The real partygoer, in the lab.
class PartygoerTest : public EnemyLabTest<PartygoerAI> {
protected:
    // Hides the fixture's own Spawn, which has to be told the kind, so that tests here need only
    // name the holder.
    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "PartygoerAI"); }
    static Ref<PartygoerAI> Partygoer(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Partygoer(seer, id)->CurrentState(); });
    }
    static std::vector<Vec3> Balloons(const Player& seer) {
        return seer.Do([] {
            std::vector<Vec3> at;
            // A popped balloon can stay in the world for a while with exploded set, and is passed
            // over here. Tests that need it gone altogether count FindAll<PartyBalloon>
            // themselves.
            for (const PartyBalloon* balloon : World().FindAll<PartyBalloon>())
                if (!balloon->exploded)
                    at.push_back(balloon->Object().Position());
            return at;
        });
    }
    static float Health(const Player& seer, const Player& of) {
        return seer.Do([&] { return seer.Sees(of)->statusManager->Health.Get(); });
    }

    /// Waits until it follows somebody and has left a balloon at its first spot.
    void FollowUntilABalloon(const Player& holder, NetworkId id) {
        // The first wait has to outlast the 4 s wave that comes before following, and the second
        // gives it time to put a balloon down.
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Follow; }, 8));
        ASSERT_TRUE(RunUntil([&] { return !Balloons(holder).empty(); }, 8));
    }
    /// Walks into the first balloon there is.
    void Pop(const Player& player) {
        // The balloon may reach this player's peer a little later than the holder's, and front()
        // needs a list that is not empty.
        ASSERT_TRUE(RunUntil([&] { return !Balloons(player).empty(); }, 1));
        Place(player, Balloons(player).front());
    }
};

TEST_F(PartygoerTest, ItWavesAtWhomeverItSeesThenFollowsLeavingOneBalloonASpotWhichEveryPeerSeesAndHears) {
    const Player holder = Join();
    const Player other = Join();
    Place(other, {6, 0, -6});
    const NetworkId id = Spawn(holder);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Wave; }, 1));
    RunFrames(10);
    for (const Player* seer : {&holder, &other}) {
        seer->Do([&] {
            const PartygoerAI& partygoer = *Partygoer(*seer, id);
            EXPECT_TRUE(partygoer.animator->IsIn("wave")) << "the wave is seen everywhere";
            EXPECT_TRUE(partygoer.audioSource->IsPlaying(partygoer.waveClip)) << "and heard";
        });
    }
    // Ten frames and 3 s after the wave was first seen, it is still short of its 4 s.
    Run(3);
    EXPECT_EQ(StateOf(holder, id), State::Wave) << "a wave lasts 4 s";

    FollowUntilABalloon(holder, id);
    EXPECT_EQ(Balloons(holder).size(), 1u);
    // Standing by, the followed player gets no second balloon.
    Run(3);
    EXPECT_EQ(Balloons(holder).size(), 1u);
    EXPECT_EQ(Balloons(other).size(), 1u);

    // Moving off more than 7 m brings it after them, with a walk heard everywhere, to a new spot.
    const bool followsHolder =
        holder.Do([&] { return Partygoer(holder, id)->Target() == &holder.character->Object(); });
    const Player& target = followsHolder ? holder : other;
    // Moves 9 m along z, past the 7 m that it tolerates, and towards the opposite half of the lab
    // so as not to leave it. From z = -6, for example, the player ends at z = 3.
    Place(target, target.Feet() + Vec3(0, 0, target.Feet().z > 0 ? -9.0f : 9.0f));
    RunFrames(10);
    // Asked of the player who does not hold it, so the walk must have come over the network.
    other.Do([&] {
        const PartygoerAI& partygoer = *Partygoer(other, id);
        EXPECT_TRUE(partygoer.movementAudioSource->IsPlaying(partygoer.walkClip));
        EXPECT_TRUE(partygoer.animator->GetBool("Walk"));
    });
    EXPECT_TRUE(RunUntil([&] { return Balloons(holder).size() == 2; }, 8));
    EXPECT_EQ(StateOf(holder, id), State::Follow) << "only a pop ends the following";
}

TEST_F(PartygoerTest,
       APopWhileFollowingSendsItAfterWhoeverPoppedItToStrikeAndTooLongAChaseEndsItAndItsBalloons) {
    const Player holder = Join();
    const Player popper = Join();
    Place(popper, {8, 0, -8});
    const NetworkId id = Spawn(holder);
    FollowUntilABalloon(holder, id);

    Pop(popper);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    // The target is an object in the holder's world, so it is compared with the popper as the
    // holder sees them, not with the popper's own character.
    EXPECT_EQ(holder.Do([&] { return Partygoer(holder, id)->Target(); }), &holder.Sees(popper)->Object())
        << "whoever it followed before";
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Attack; }, 4));
    ASSERT_TRUE(RunUntil([&] { return Partygoer(popper, id)->IsAttackColliderActive(); }, 1))
        << "the strike is out on every peer";
    // Gives the strike time to land and the lost health time to show on both peers.
    Run(1.2);
    for (const Player* seer : {&holder, &popper})
        EXPECT_LT(Health(*seer, popper), StatusManager::kBaseMaxHealth);

    // Far off, and a short leash: it gives up, and its balloons go with the party.
    holder.Do([&] { Partygoer(holder, id)->chaseStopDistance = 1; });
    // The shorter leash was set on the holder's copy only, which is the one whose state is awaited
    // next.
    Place(popper, {-6, 0, -10});
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Idle; }, 4));
    // The balloons' removal has to reach the popper's peer too.
    RunFrames(10);
    EXPECT_TRUE(Balloons(holder).empty());
    EXPECT_TRUE(Balloons(popper).empty());
}

TEST_F(PartygoerTest, APopWhenItIsNotFollowingOnlyTakesTheBalloonAwayAndTheLevelTakesTheRest) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    FollowUntilABalloon(holder, id);
    // Waving at the player again, it is not following anybody.
    holder.Do([&] { Partygoer(holder, id)->networkedCurrentState = State::Wave; });
    // The state was forced to Wave just before this, so the pop finds a partygoer that is not
    // following, though its balloon is still there.
    Pop(holder);
    // Long enough for the popped balloon to leave the world: the count below includes exploded
    // ones.
    Run(0.6);
    EXPECT_NE(StateOf(holder, id), State::Chase);
    EXPECT_EQ(holder.Do([] { return World().FindAll<PartyBalloon>().size(); }), 0u);

    // The limit leaves room for the rest of a wave, a new following and a fresh balloon, which the
    // cleared level then takes away.
    ASSERT_TRUE(RunUntil([&] { return Balloons(holder).size() == 1; }, 12));
    holder.Do([] { Service<RoundEvents>().levelCleared(); });
    RunFrames(5);
    EXPECT_EQ(holder.Do([] { return World().FindAll<PartyBalloon>().size(); }), 0u);
}

TEST_F(PartygoerTest, ANewHolderMidChaseOrMidStrikeDropsTheStrikeSwitchesItOffEverywhereAndHuntsOn) {
    const std::array<Player, 2> players{Join(), Join()};
    const NetworkId id = Spawn(players[0]);
    // It changes hands twice, each time to the one who did not hold it.
    for (int row = 0; const State leftIn : {State::Chase, State::Attack}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        // In the first pass players[0] holds it and players[1] inherits. The increment in the next
        // line turns this round for the second pass, matching who really holds it by then. The
        // holder must be picked before that increment.
        const Player& holder = players[row % 2];
        const Player& heir = players[++row % 2];
        FollowUntilABalloon(holder, id);
        Pop(holder);
        // Both cases start from a pop: Chase comes directly, and Attack once it has caught up with
        // the player.
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == leftIn; }, 4));
        if (leftIn == State::Attack)
            ASSERT_TRUE(RunUntil([&] { return Partygoer(heir, id)->IsAttackColliderActive(); }, 1));

        heir.Do([&] { Partygoer(heir, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Partygoer(heir, id)->HasStateAuthority(); }));
        RunFrames(5);
        // This flag is networked, so it could come over still set from the old holder's strike.
        // The heir has to have cleared it within these five frames.
        EXPECT_FALSE(Partygoer(heir, id)->networkedIsAttackCoroutineRunning);
        for (const Player* seer : {&holder, &heir})
            EXPECT_FALSE(Partygoer(*seer, id)->IsAttackColliderActive());
        // Knowing nobody, it starts over, and greets whoever it sees.
        EXPECT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Wave; }, 2));
        // Ending in Follow also leaves it ready for the next pass, which begins by waiting for
        // that state.
        EXPECT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Follow; }, 6));
    }
}

} // namespace

} // namespace drennholt
