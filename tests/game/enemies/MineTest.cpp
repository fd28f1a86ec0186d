/*
 * Runs real mines with one to three players, each on a peer of their own, and checks arming,
 * blast, damage and clean-up as each peer sees them. A test lays a mine through one player, the
 * holder, moves players with Place, lets time pass and then reads the outcome back through the
 * helpers. Each helper asks one given player's peer, so putting the same question to several
 * players shows whether the peers agree. Arming must come first: StepOn returns once the listed
 * peers have the mine armed, and only then does a test move somebody off it.
 */
#include "game/enemies/AutoDespawn.h"
#include "game/enemies/MineAI.h"
#include "game/player/StatusManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

/// Out of the lab's way, where a blast reaches nobody who stands at the middle.
constexpr Vec3 kMine{0, 0, 3};

/// The real mine, on the gameplay scene.
class MineTest : public GameplayTest {
protected:
    /// Lays a mine that `holder` holds.
    static NetworkId Lay(const Player& holder, Vec3 at) {
        // Only the id leaves the lambda, because every peer keeps its own object under that id and
        // Mine looks it up peer by peer.
        return holder.Do([&] {
            const Template* mine = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("MineAI"));
            return NetworkRunner::instance()->Spawn(*mine, at)->Id();
        });
    }
    static Ref<MineAI> Mine(const Player& player, NetworkId id) { return player.peer.Find<MineAI>(id); }
    static std::size_t Mines(const Player& player) {
        return player.Do([] { return World().FindAll<MineAI>().size(); });
    }
    // Counts whatever carries AutoDespawn, which in these tests is what a blast leaves behind.
    // Another object with that component in the scene would upset the expected numbers.
    static std::size_t Blasts(const Player& player) {
        return player.Do([] { return World().FindAll<AutoDespawn>().size(); });
    }
    /// As `seer` has it.
    static float Health(const Player& seer, const Player& of) {
        return seer.Do([&] { return seer.Sees(of)->statusManager->Health.Get(); });
    }
    // Either flag will do, so the check holds whichever stage of dying that peer has reached.
    static bool Dying(const Player& seer, const Player& of) {
        return seer.Do([&] {
            const Ref<FirstPersonController> character = seer.Sees(of);
            return character->matchStatus->inbetweenDeath || character->matchStatus->playerDead;
        });
    }

    /// Steps onto the mine and waits until every peer has heard the click.
    void StepOn(const Player& player, NetworkId id, Vec3 at, std::initializer_list<const Player*> all) {
        Place(player, at);
        ASSERT_TRUE(RunUntil([&] {
            // A peer on which the mine is not found counts as not ready, so the wait goes on
            // instead of reading IsArmed through an empty reference.
            for (const Player* each : all)
                if (!Mine(*each, id) || !Mine(*each, id)->IsArmed)
                    return false;
            return true;
        }));
    }
};

TEST_F(MineTest, SteppingOffSetsItOffOnceAndTheBlastHurtsEachPlayerByTheirDistanceOnEveryPeer) {
    const Player holder = JoinGame();
    const Player victim = JoinGame();
    const Player bystander = JoinGame();
    const std::initializer_list<const Player*> everyone{&holder, &victim, &bystander};
    // Distances from the mine, along x: 4.9 m is lethal, 5.5 m hurts a little and 6.5 m not at all.
    Place(holder, kMine + Vec3(-6.5f, 0, 0));
    Place(bystander, kMine + Vec3(5.5f, 0, 0));
    const NetworkId mine = Lay(holder, kMine);
    RunFrames(10);
    // The victim did not lay the mine, so this shows that the spawn has crossed to another peer
    // before anybody steps on it.
    ASSERT_EQ(Mines(victim), 1u);

    StepOn(victim, mine, kMine, everyone);
    Run(2);
    EXPECT_EQ(Mines(holder), 1u) << "standing on it is safe";
    EXPECT_EQ(Health(holder, victim), StatusManager::kBaseMaxHealth);

    Place(victim, kMine + Vec3(0, 0, 4.9f));
    // Stepping off does not set it off on the spot: it is still whole right after the move, and
    // has one second to go.
    EXPECT_FALSE(Mine(holder, mine)->HasExploded);
    ASSERT_TRUE(RunUntil([&] { return Mines(holder) == 0; }, 1));
    RunFrames(10);
    for (const Player* seer : everyone) {
        EXPECT_EQ(Mines(*seer), 0u);
        // A second AutoDespawn here would mean that the mine went off twice, or once for each peer
        // that noticed the step.
        EXPECT_EQ(Blasts(*seer), 1u);
        EXPECT_TRUE(Dying(*seer, victim));
        EXPECT_EQ(Health(*seer, bystander), StatusManager::kBaseMaxHealth - 50);
        EXPECT_EQ(Health(*seer, holder), StatusManager::kBaseMaxHealth);
    }
    // The blast's smoke clears by itself.
    Run(4.5);
    for (const Player* seer : everyone)
        EXPECT_EQ(Blasts(*seer), 0u);
}

TEST_F(MineTest, ABlastSetsOffTheMinesBesideItAndAChainHurtsEachPlayerOnce) {
    const Player holder = JoinGame();
    const Player victim = JoinGame();
    // 5.5 m from the middle mine, and under 6 m from the other two.
    Place(holder, kMine + Vec3(2, 0, 5.5f));
    // The three mines lie 2 m apart in a row, and the fourth is 6 m beyond the last of them. The
    // chain therefore runs through three and must leave exactly one.
    const NetworkId first = Lay(holder, kMine);
    Lay(holder, kMine + Vec3(2, 0, 0));
    Lay(holder, kMine + Vec3(4, 0, 0));
    // Too far to be set off.
    Lay(holder, kMine + Vec3(10, 0, 0));
    RunFrames(10);

    StepOn(victim, first, kMine, {&holder, &victim});
    Place(victim, kMine + Vec3(-5.5f, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return Mines(holder) == 1; }, 1));
    RunFrames(10);
    for (const Player* seer : {&holder, &victim}) {
        EXPECT_EQ(Mines(*seer), 1u);
        // The holder is 5.5 m from the middle mine and about 5.85 m from its neighbours (the root
        // of 2² + 5.5²), so three blasts reach them. Losing 50 and not 150 proves that a chain
        // counts once. The victim, 5.5 m from the first mine and 7.5 m from the second, is hurt by
        // the first alone.
        EXPECT_EQ(Health(*seer, holder), StatusManager::kBaseMaxHealth - 50);
        EXPECT_EQ(Health(*seer, victim), StatusManager::kBaseMaxHealth - 50);
    }
}

TEST_F(MineTest, ANewHolderKeepsItWorkingAndItGoesOffWhenTheFirstOfTwoStepsOff) {
    const Player holder = JoinGame();
    const Player first = JoinGame();
    const Player second = JoinGame();
    const NetworkId mine = Lay(holder, kMine);
    RunFrames(10);
    Quit(holder.peer);
    // Either remaining player may inherit the mine. The test waits for one of them to hold it, so
    // that the stepping on and off is handled by the new holder.
    ASSERT_TRUE(RunUntil(
        [&] { return Mine(first, mine)->HasStateAuthority() || Mine(second, mine)->HasStateAuthority(); }));

    StepOn(second, mine, kMine, {&first, &second});
    // At 0.15 m from the centre this player counts as standing on the mine too. The other one's
    // leaving must set it off all the same.
    Place(first, kMine + Vec3(0.15f, 0, 0));
    Place(second, kMine + Vec3(5.5f, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return Mines(first) == 0 && Mines(second) == 0; }, 1));
    RunFrames(10);
    for (const Player* seer : {&first, &second}) {
        EXPECT_TRUE(Dying(*seer, first)) << "still on it as it went off";
        EXPECT_EQ(Health(*seer, second), StatusManager::kBaseMaxHealth - 50);
        EXPECT_EQ(Blasts(*seer), 1u);
    }
}

TEST_F(MineTest, TheDeadArmNothingAndTheMineMarksItsKindAsMet) {
    const Player alone = PlayAlone();
    // The flag is set before the mine is laid, so the mine never meets this player alive.
    alone.Do([&] { alone.character->matchStatus->playerDead = true; });
    const NetworkId mine = Lay(alone, kMine);
    RunFrames(2);
    EXPECT_TRUE(alone.Do([] { return Prefs().Has("Mine"); }));

    Place(alone, kMine);
    Run(1);
    EXPECT_FALSE(Mine(alone, mine)->IsArmed);
    // The origin is 3 m from the mine, so this is a true step off, and well within lethal range
    // had the mine been armed.
    Place(alone, {});
    Run(1);
    EXPECT_EQ(Mines(alone), 1u);
}

} // namespace

} // namespace drennholt
