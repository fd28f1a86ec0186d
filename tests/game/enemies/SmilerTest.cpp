/*
 * Takes a smiler through hiding, staring and chasing on joined peers, and checks what each peer's
 * own copy shows at every stage. A test joins its players, has one of them spawn the smiler, then
 * passes the returned id around so that each peer can look up its copy. Killing a player leaves
 * their peer joined but takes them out of the draw, which makes the haunted one predictable. The
 * timed waits follow the state on one peer, and a few extra frames let the others catch up before
 * they are compared. The weights are tested apart, through static functions that need no smiler.
 */
#include "EnemyLab.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

namespace drennholt {

namespace {

using State = SmilerAI::SmilerState;

// Serves both as the point the lab is baked with and as the smiler's first position, so the two
// cannot drift apart.
constexpr Vec3 kSpawn{0, 0, 2};

/// The real smiler, in the lab with its floor baked.
class SmilerTest : public GameplayTest {
protected:
    // Each peer bakes the lab in its own world, so this must come before that peer spawns anything
    // there.
    Player Join() {
        const Player player = JoinGame();
        player.Do([] { BakeLab(kSpawn); });
        return player;
    }
    static NetworkId Spawn(const Player& holder) {
        return holder.Do([] {
            const Template* smiler = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("SmilerAI"));
            return NetworkRunner::instance()->Spawn(*smiler, kSpawn)->Id();
        });
    }
    static Ref<SmilerAI> Smiler(const Player& player, NetworkId id) { return player.peer.Find<SmilerAI>(id); }
    static PlayerId IdOf(const Player& player) {
        return player.Do([] { return NetworkRunner::instance()->LocalPlayer(); });
    }
    // The flag is set on the player's own peer, which goes on running: a dead player can still
    // hold the smiler or take it over.
    static void Kill(const Player& player) {
        player.Do([&] { player.character->matchStatus->playerDead = true; });
    }
    /// What `seer` shows of it: its body, its breath and its deadly touch.
    struct Shown {
        bool visible;
        bool rendered;
        bool breathing;
        bool killing;
    };
    // Everything is read inside the seer's own world, so two peers can give different answers for
    // one id at the same moment. The first renderer stands for the whole body.
    static Shown Presence(const Player& seer, NetworkId id) {
        return seer.Do([&] {
            const Ref<SmilerAI> smiler = Smiler(seer, id);
            return Shown{smiler->LocalVisible(), smiler->renderers.front()->IsEnabled(),
                         smiler->smilerAudioSource->IsPlaying(), smiler->killCollider->IsEnabled()};
        });
    }
    bool RunUntilState(const Player& seer, NetworkId id, State state, double seconds) {
        return RunUntil([&] { return Smiler(seer, id)->CurrentState == state; }, seconds);
    }
    /// Makes the next sighting start a chase.
    static void ChaseAtFirstLook(const Player& holder, NetworkId id) {
        // A range from 1 to 1 leaves one possible count, and 100 percent leaves nothing to chance.
        // Only the given peer's copy is written, so it has to be the holder's. The tests do this
        // straight after spawning, so the values are in place before the first stare.
        holder.Do([&] {
            const Ref<SmilerAI> smiler = Smiler(holder, id);
            smiler->minSeenBeforeChase = smiler->maxSeenBeforeChase = 1;
            smiler->seenChaseChancePercent = 100;
        });
    }
    /// Turns them where they stand to face it.
    void LookAtIt(const Player& player, NetworkId id) {
        const Vec3 toward =
            player.Do([&] { return Smiler(player, id)->Object().Position(); }) - player.Feet();
        // Yaw 0 faces +z, hence x before z: an offset of (7, 0, 0) gives 90 degrees and (0, 0, -7)
        // gives 180. Height plays no part.
        Place(player, player.Feet(), glm::degrees(std::atan2(toward.x, toward.z)));
    }
};

TEST_F(SmilerTest, ZonesWeighTheDrawAndTheLastHauntedCountsHalf) {
    const Player player = Join();
    struct Row {
        bool level, between, lab;
        int weight;
    };
    // The rows fit a sum: 60 for anybody, 80 more in the level, 10 more for each of the other two
    // zones. All three together make 60 + 80 + 10 + 10 = 160.
    for (const Row row :
         {Row{true, false, false, 140}, Row{false, true, false, 70}, Row{false, false, true, 70},
          Row{false, false, false, 60}, Row{true, true, true, 160}}) {
        const int weight = player.Do([&] {
            player.character->playerInLevel = row.level;
            player.character->playerInBetween = row.between;
            player.character->playerInLab = row.lab;
            return SmilerAI::HauntWeight(player.character->Object());
        });
        EXPECT_EQ(weight, row.weight) << row.level << row.between << row.lab;
    }

    // One in the level against one in the lab comes out 140 to 70; a negative weight never wins.
    const auto share = [&](const std::vector<int>& weights, int draws) {
        return player.Do([&] {
            int first = 0;
            for (int i = 0; i < draws; ++i)
                first += SmilerAI::DrawByWeight(weights) == 0;
            return first;
        });
    };
    // 140 of 210 is two thirds, so 1400 of 2100 draws. The standard deviation is about 22, so a
    // margin of 90 is some four of them and a chance failure is rare.
    EXPECT_NEAR(share({140, 70}, 2100), 1400, 90);
    EXPECT_EQ(share({-5, 10}, 50), 0);
    EXPECT_NEAR(share({0, 0}, 400), 200, 50) << "without weight, both alike";
}

TEST_F(SmilerTest, OnlyTheHauntedSeeItStareAndAStareNobodyMeetsEndsInAVanishingAndALongWait) {
    const Player holder = Join();
    const Player victim = Join();
    // With the holder dead the victim is the only one left to haunt, and holder and haunted are on
    // different peers.
    Kill(holder);
    // Facing away from the lab's middle, so that it can come up behind them.
    Place(victim, {0, 0, 0}, 180);
    const NetworkId id = Spawn(holder);
    RunFrames(5);
    for (const Player* seer : {&holder, &victim}) {
        const Shown shown = Presence(*seer, id);
        EXPECT_FALSE(shown.visible || shown.rendered || shown.breathing || shown.killing);
    }
    ASSERT_TRUE(RunUntilState(holder, id, State::Staring, 5));
    RunFrames(5);
    EXPECT_EQ(Smiler(holder, id)->HauntedPlayerId, IdOf(victim));
    EXPECT_TRUE(Smiler(victim, id)->HasInputAuthority()) << "so that it may say when it sees it";
    const Vec3 at = holder.Do([&] { return Smiler(holder, id)->Object().Position(); });
    EXPECT_GE(Distance(at, victim.Feet()), 7.0f);

    const Shown there = Presence(victim, id);
    EXPECT_TRUE(there.visible && there.rendered && there.breathing);
    EXPECT_FALSE(there.killing) << "a stare cannot kill";
    // The holder runs the smiler and still shows nothing of it, as presence is settled on each
    // peer by whom it haunts.
    const Shown elsewhere = Presence(holder, id);
    EXPECT_FALSE(elsewhere.visible || elsewhere.rendered || elsewhere.breathing || elsewhere.killing);

    // Unseen, it stares its 15 s out, then vanishes for 20 s.
    Run(14);
    // Together with the next wait this brackets the stare: still on after 14 s, over by about 15.5
    // s. The vanishing is bracketed likewise, between 19 s and about 20.5 s.
    EXPECT_EQ(Smiler(holder, id)->CurrentState, State::Staring);
    ASSERT_TRUE(RunUntilState(holder, id, State::Hidden, 1.5));
    RunFrames(5);
    EXPECT_FALSE(Presence(victim, id).visible);
    Run(19);
    EXPECT_EQ(Smiler(holder, id)->CurrentState, State::Hidden);
    EXPECT_TRUE(RunUntilState(holder, id, State::Staring, 1.5));
}

TEST_F(SmilerTest, SeenEnoughItRunsAtItsPlayerAndKillsByTouch) {
    const Player alone = Join();
    Place(alone, {0, 0, 0}, 180);
    const NetworkId id = Spawn(alone);
    ChaseAtFirstLook(alone, id);
    ASSERT_TRUE(RunUntilState(alone, id, State::Staring, 5));
    // Only now does it stand where it will be seen, so turning any earlier would aim at the wrong
    // place.
    LookAtIt(alone, id);
    ASSERT_TRUE(RunUntilState(alone, id, State::Chasing, 1));
    RunFrames(2);
    const Shown chasing = Presence(alone, id);
    // The chase swaps breath for touch: the kill collider comes on as the breathing stops.
    EXPECT_TRUE(chasing.visible && chasing.killing);
    EXPECT_FALSE(chasing.breathing);
    ASSERT_TRUE(
        RunUntil([&] { return alone.Do([&] { return !IsAliveTarget(alone.character->Object()); }); }, 8));
    // With nobody left to haunt, it hides.
    ASSERT_TRUE(RunUntilState(alone, id, State::Hidden, 1));
    RunFrames(2);
    EXPECT_FALSE(Presence(alone, id).visible);
}

// Its chase is its attack: the kill collider is out for as long as it runs.
TEST_F(SmilerTest, ANewHolderTakenOnMidChaseHidesItAndHauntsAgain) {
    const Player victim = Join();
    const Player taker = Join();
    // Leaves the victim as the sole choice before and after the handover, so the taker cannot end
    // up haunted by the smiler it holds.
    Kill(taker);
    Place(victim, {0, 0, 0}, 180);
    const NetworkId id = Spawn(victim);
    ChaseAtFirstLook(victim, id);
    ASSERT_TRUE(RunUntilState(victim, id, State::Staring, 5));
    LookAtIt(victim, id);
    ASSERT_TRUE(RunUntilState(victim, id, State::Chasing, 1));
    RunFrames(2);
    EXPECT_TRUE(Presence(victim, id).killing);

    // The other peer takes it on, and whom it haunts is its own choice again.
    Place(victim, {0, 0, 0}, 180);
    taker.Do([&] { Smiler(taker, id)->NetObject()->RequestStateAuthority(); });
    ASSERT_TRUE(RunUntil([&] { return Smiler(taker, id)->HasStateAuthority(); }));
    RunFrames(3);
    EXPECT_EQ(Smiler(taker, id)->CurrentState, State::Hidden);
    // The old holder's copy had its kill collider on, so both peers are checked, not just the new
    // holder's.
    for (const Player* seer : {&victim, &taker})
        EXPECT_FALSE(Presence(*seer, id).killing || Presence(*seer, id).visible);
    // A second to choose, and it is back.
    ASSERT_TRUE(RunUntilState(taker, id, State::Staring, 2.5));
    RunFrames(3);
    EXPECT_EQ(Smiler(taker, id)->HauntedPlayerId, IdOf(victim));
    EXPECT_TRUE(Presence(victim, id).visible);
    EXPECT_FALSE(Presence(taker, id).visible);
}

} // namespace
} // namespace drennholt
