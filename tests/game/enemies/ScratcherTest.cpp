/*
 * Takes real scratchers through dormancy, sharpening, patrol, pursuit, slashing, tiredness and
 * death, with holders, victims and attackers on separate peers. Join lays the lab in each player's
 * world and keeps the player out of sight, so a test decides when the hunt begins by placing a
 * player at kAhead. Many checks lean on the timetable: dormancy ends at about 0.6 s, a sharpening
 * lasts 4.5 s, a combo 2.4 s and tiredness 3.5 s. The runs between checks are chosen to fall just
 * before or just after those moments, so changing one of them shifts what the next check sees.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyLab.h"
#include "game/enemies/ScratcherAI.h"
#include "game/player/Layers.h"
#include "game/player/StatusManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

namespace drennholt {

namespace {

using State = ScratcherAI::State;

/// It wakes at the south end of the lab, facing north up its middle.
constexpr Vec3 kSpawn{1, 0, -4};
// The nearest of these to kSpawn is about 3.2 m away, so a patrol from there has to walk whichever
// one it picks.
constexpr std::array<Vec3, 3> kWaypoints{{{-4, 0, -3}, {4, 0, -3}, {4, 0, 3}}};
/// In its sight, a few strides up the lab.
constexpr Vec3 kAhead{1, 0, 2};
/// In the sales room, out of its sight.
constexpr Vec3 kHidden{12, 0, -4};
// Health lost to one slash.
constexpr int kSlash = 8;

/// The real scratcher, in the lab with three waypoints. Only players who are in the level count for it.
class ScratcherTest : public GameplayTest {
protected:
    // Each peer has a world of its own, so every player who joins lays the lab and its waypoints
    // there. A player with inLevel false can hold scratchers without becoming their prey.
    Player Join(bool inLevel) {
        const Player player = JoinGame();
        player.Do([&] {
            LayLab(kSpawn, kWaypoints);
            player.character->playerInLevel = inLevel;
        });
        Place(player, kHidden);
        return player;
    }
    static NetworkId Spawn(const Player& holder, Vec3 at = kSpawn) {
        return holder.Do([&] {
            const Template* kind = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("ScratcherAI"));
            return NetworkRunner::instance()->Spawn(*kind, at)->Id();
        });
    }
    static Ref<ScratcherAI> Scratcher(const Player& player, NetworkId id) {
        return player.peer.Find<ScratcherAI>(id);
    }
    static State StateOf(const Player& player, NetworkId id) {
        return player.Do([&] { return Scratcher(player, id)->currentState.Get(); });
    }
    // Returns false when the time runs out, and nodiscard makes the caller check it, since a test
    // that went on regardless would be measuring the wrong state.
    [[nodiscard]] bool RunUntilIn(const Player& player, NetworkId id, State state, double timeout = 10) {
        return RunUntil([&] { return StateOf(player, id) == state; }, timeout);
    }
    // Reads the player's health on their own peer, not as the holder sees it.
    static float Health(const Player& player) {
        return player.Do([&] { return player.character->statusManager->Health.Get(); });
    }
    // Only differences between two readings from the same player mean anything here.
    static double Now(const Player& player) {
        return player.Do([] { return Time().Now(); });
    }
    // The damage goes in through the attacker's copy, which in these tests is not the holder's, so
    // each hit must cross the network before it counts.
    static void Hit(const Player& attacker, NetworkId id, float damage) {
        attacker.Do(
            [&] { Scratcher(attacker, id)->TakeDamage(damage, &attacker.character->Object(), {}, {}); });
    }
};

TEST_F(ScratcherTest,
       AfterItsDormancyItSharpensOrPatrolsByChanceAndASharpeningLastsItsTimeAndIsHeardEverywhere) {
    const Player holder = Join(false);
    const Player other = Join(false);
    // Ten of them, 1 m apart from x = -5 to x = 4, give chance enough tries for both outcomes to
    // turn up.
    std::vector<NetworkId> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back(Spawn(holder, {-5.0f + static_cast<float>(i), 0, -4.5f}));
    Run(0.5);
    for (const NetworkId id : ids)
        EXPECT_EQ(StateOf(holder, id), State::Dormant);
    // The two runs put the end of dormancy between 0.5 s and 0.7 s.
    Run(0.2);
    std::map<State, int> after;
    for (const NetworkId id : ids)
        ++after[StateOf(holder, id)];
    // A sum of ten means that none is still dormant or in some other state.
    EXPECT_EQ(after[State::Sharpen] + after[State::Patrol], 10);
    EXPECT_GT(after[State::Sharpen], 0);
    EXPECT_GT(after[State::Patrol], 0);

    const auto sharpener =
        std::ranges::find_if(ids, [&](NetworkId id) { return StateOf(holder, id) == State::Sharpen; });
    ASSERT_NE(sharpener, ids.end());
    const NetworkId id = *sharpener;
    other.Do([&] {
        const ScratcherAI& scratcher = *Scratcher(other, id);
        EXPECT_TRUE(scratcher.animator->GetBool("Sharpen"));
        EXPECT_TRUE(std::ranges::any_of(scratcher.sharpenLoops, [&](const AudioClipPtr& loop) {
            return scratcher.audioSource->IsPlaying(loop);
        })) << "heard on every peer";
    });
    // That makes 4.2 s since the spawn, and the sharpening lasts from 0.6 s to 5.1 s. The wait for
    // Patrol after it may run to 5.4 s.
    Run(3.5);
    EXPECT_EQ(StateOf(holder, id), State::Sharpen);
    ASSERT_TRUE(RunUntilIn(holder, id, State::Patrol, 1.2));
    Run(0.2);
    EXPECT_FALSE(other.Do([&] { return Scratcher(other, id)->audioSource->IsPlaying(); }));
}

TEST_F(ScratcherTest, OnPatrolItComesUpToTheWaypointThatItChoseAndLooksOutThere) {
    const Player holder = Join(false);
    const NetworkId id = Spawn(holder);
    // The state is Patrol both on the way and at the waypoint. What tells the two apart is the
    // animator's Dormant flag, which is set while it looks out.
    const auto patrolling = [&](bool lookingOut) {
        return holder.Do([&] {
            const ScratcherAI& scratcher = *Scratcher(holder, id);
            return scratcher.currentState == State::Patrol &&
                   scratcher.animator->GetBool("Dormant") == lookingOut;
        });
    };
    // Seeing it walk first makes sure that the look-out found next comes at the end of a walk. The
    // 6 s cover a sharpening beforehand, which would end at 5.1 s.
    ASSERT_TRUE(RunUntil([&] { return patrolling(false); }, 6));
    // The pursuit stops it short of its prey; a waypoint must be reached.
    ASSERT_TRUE(RunUntil([&] { return patrolling(true); }, 10));
    holder.Do([&] {
        const ScratcherAI& scratcher = *Scratcher(holder, id);
        // Height is left out, so only the distance over the floor counts.
        EXPECT_LE(Length(Horizontal(scratcher.CurrentDestination.Get() - scratcher.Object().Position())),
                  0.3f);
    });
}

TEST_F(ScratcherTest, ItPursuesWhomItSeesSlashesInCombosThatDullItAndRestsBetweenThenSharpensAfterTheSecond) {
    const Player holder = Join(false);
    const Player victim = Join(true);
    const NetworkId id = Spawn(holder);
    // Still dormant at 0.3 s, so the victim is already in view when it wakes, and the 1 s allowed
    // for the pursuit takes in the rest of the dormancy.
    Run(0.3);
    Place(victim, kAhead, 180);
    ASSERT_TRUE(RunUntilIn(holder, id, State::Pursue, 1));
    EXPECT_EQ(holder.Do([&] { return Scratcher(holder, id)->Target(); }), holder.Sees(victim).Get());

    // The first combo: at most six slashes fit in its 2.4 s, each one hit.
    ASSERT_TRUE(RunUntilIn(holder, id, State::SlashCombo, 4));
    const double began = Now(holder);
    ASSERT_TRUE(RunUntilIn(holder, id, State::Tired, 3));
    // The 0.45 s on top allow for the combo's end and its change of state being noticed late.
    EXPECT_LE(Now(holder) - began, 2.4 + 0.45);
    const float afterOne = Health(victim);
    EXPECT_LT(afterOne, StatusManager::kBaseMaxHealth);
    // Six slashes of 8 take 48 at most, so a greater loss would mean that one slash had hit twice.
    EXPECT_GE(afterOne, StatusManager::kBaseMaxHealth - 6 * kSlash);
    EXPECT_FLOAT_EQ(holder.Do([&] { return Scratcher(holder, id)->Sharpness(); }), 0.65f);
    // Asked on the victim's peer, where claws left switched on could go on hurting them.
    EXPECT_FALSE(Scratcher(victim, id)->IsAttackColliderActive());

    // Tired for 3.5 s, then after them again while its claws are still keen enough.
    Run(3.2);
    EXPECT_EQ(StateOf(holder, id), State::Tired);
    // With the victim so near, a pursuit may turn into the next combo at once, so either state
    // shows that the rest is over.
    ASSERT_TRUE(RunUntil(
        [&] {
            const State now = StateOf(holder, id);
            return now == State::Pursue || now == State::SlashCombo;
        },
        0.6));
    ASSERT_TRUE(RunUntilIn(holder, id, State::Tired, 5));
    EXPECT_LT(Health(victim), afterOne);
    // The second combo takes another 0.35 off the 0.65 that the first one left. The tolerance
    // absorbs the rounding of that subtraction.
    EXPECT_NEAR(holder.Do([&] { return Scratcher(holder, id)->Sharpness(); }), 0.3f, 1e-5f);
    // The difference from the first rest is the sharpness: at 0.65 it hunted on, at 0.3 it goes to
    // sharpen. The 4 s cover the 3.5 s of tiredness.
    EXPECT_TRUE(RunUntilIn(holder, id, State::Sharpen, 4));
}

TEST_F(ScratcherTest, APlayerBesideAnotherEnemyIsLeftAlone) {
    const Player holder = Join(false);
    const Player victim = Join(true);
    const NetworkId id = Spawn(holder);
    // Something of the enemies' stands at their side.
    const Ref<SceneObject> other = holder.Do([] {
        SceneObject& other = World().Create("OtherEnemy");
        // A bare object with a collider on the enemies' layer, and no enemy behaviour at all, is
        // enough to count as another enemy.
        other.SetLayer(kEnemyLayer);
        other.SetPosition(kAhead + Vec3(3, 0, 0));
        other.Add<BoxCollider>(Vec3(0.5f, 1.5f, 0.5f), kUp * 0.75f);
        return Ref<SceneObject>(other);
    });
    Place(victim, kAhead, 180);
    // Looks every 0.1 s for 3 s. A combo lasts far longer than one step, so none could slip by
    // between two looks.
    for (int check = 0; check < 30; ++check) {
        Run(0.1);
        EXPECT_NE(StateOf(holder, id), State::SlashCombo);
    }
    EXPECT_EQ(Health(victim), StatusManager::kBaseMaxHealth);
    // Alone again, they are fair game.
    holder.Do([&] { other->Destroy(); });
    EXPECT_TRUE(RunUntil([&] { return Health(victim) < StatusManager::kBaseMaxHealth; }, 5));
}

TEST_F(ScratcherTest, EachHitCostsItsDamageRoundedUpAndTheLastLeavesItDeadWhereItFell) {
    struct Row {
        std::vector<float> hits;
        int remaining;
    };
    // Each scratcher starts with 6 hits. Zero and negative damage cost nothing, 1 leaves 5, 2.5 is
    // rounded up to 3 and leaves 3, and six hits of 1 leave 0.
    const std::array<Row, 4> rows{{{{0, -2}, 6}, {{1}, 5}, {{2.5f}, 3}, {{1, 1, 1, 1, 1, 1}, 0}}};
    const Player holder = Join(false);
    const Player attacker = Join(true);
    NetworkId dead{};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.remaining);
        const NetworkId id = Spawn(holder, {-2, 0, -4.5f});
        // The first row expects Dormant afterwards, which holds only while time is short: 0.3 s
        // here and two hits at 0.1 s each make 0.5 s, before it would wake by itself.
        Run(0.3);
        for (const float hit : row.hits) {
            Hit(attacker, id, hit);
            Run(0.1);
        }
        EXPECT_EQ(holder.Do([&] { return Scratcher(holder, id)->HitsRemaining.Get(); }), row.remaining);
        const State state = StateOf(holder, id);
        if (row.remaining == 6)
            EXPECT_EQ(state, State::Dormant) << "nothing happened";
        else if (row.remaining > 0)
            EXPECT_EQ(state, State::Pursue) << "after whoever hit it";
        else
            dead = id;
    }
    // Hitting it once more must neither push the count below zero nor bring it back to a pursuit.
    Hit(attacker, dead, 5);
    Run(0.5);
    EXPECT_EQ(holder.Do([&] { return Scratcher(holder, dead)->HitsRemaining.Get(); }), 0);
    EXPECT_EQ(StateOf(holder, dead), State::Dead);
    EXPECT_EQ(holder.Do([&] { return Scratcher(holder, dead)->Target(); }), nullptr);
    for (const Player* seer : {&holder, &attacker})
        seer->Do([&] {
            const ScratcherAI& scratcher = *Scratcher(*seer, dead);
            EXPECT_TRUE(scratcher.IsDead());
            EXPECT_TRUE(scratcher.animator->GetBool("Dead"));
            EXPECT_FALSE(scratcher.animator->GetBool("Walk"));
            EXPECT_FALSE(scratcher.IsAttackColliderActive());
        });
    // The tag changes along with the state, so code that looks objects up by tag can tell a dead
    // one from a live one.
    EXPECT_EQ(holder.Do([&] { return Scratcher(holder, dead)->Object().Tag(); }), "DeadEnemy");
}

TEST_F(ScratcherTest, AHitWhileItSharpensSetsItOnTheAttackerYetTheSharpeningRunsItsCourse) {
    const Player holder = Join(false);
    const Player attacker = Join(true);
    // Eight tries make it likely that at least one of them chooses to sharpen, and the assertion
    // below stops the test if none did.
    std::vector<NetworkId> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(Spawn(holder, {-5.0f + static_cast<float>(i), 0, -4.5f}));
    Run(0.7);
    const auto sharpener =
        std::ranges::find_if(ids, [&](NetworkId id) { return StateOf(holder, id) == State::Sharpen; });
    ASSERT_NE(sharpener, ids.end());
    const NetworkId id = *sharpener;
    Hit(attacker, id, 1);
    Run(0.2);
    // The state and the activity part ways here: it reads Pursue at once, with the attacker as
    // target, while the sharpening carries on underneath.
    EXPECT_EQ(StateOf(holder, id), State::Pursue);
    EXPECT_EQ(holder.Do([&] { return Scratcher(holder, id)->Target(); }), holder.Sees(attacker).Get());
    // It began at 0.6 s, and goes on to 5.1 s.
    Run(3.4);
    // 0.7, 0.2 and 3.4 s add up to 4.3 s, short of the end at 5.1 s. When the sharpening does end
    // it sets Patrol, even though the state had been Pursue, and the last wait reaches to 5.5 s.
    EXPECT_EQ(StateOf(holder, id), State::Pursue) << "still at its claws";
    EXPECT_TRUE(RunUntilIn(holder, id, State::Patrol, 1.2));
}

TEST_F(ScratcherTest, ANewHolderMidPursuitMidComboOrTiredSwitchesTheClawsOffEverywhereAndHuntsOn) {
    const Player holder = Join(false);
    // Each pass has a new prey and a new scratcher, while the same holder stays outside the level
    // and is never hunted.
    for (const State when : {State::Pursue, State::SlashCombo, State::Tired}) {
        SCOPED_TRACE(static_cast<int>(when));
        const Player prey = Join(true);
        const NetworkId id = Spawn(holder);
        Run(0.3);
        // This is 9 m up the lab from where it wakes, which leaves a stretch of pursuit in which
        // to change hands.
        Place(prey, kAhead + Vec3(0, 0, 3), 180);
        ASSERT_TRUE(RunUntilIn(holder, id, when, 8));
        if (when == State::SlashCombo)
            ASSERT_TRUE(RunUntil([&] { return Scratcher(prey, id)->IsAttackColliderActive(); }, 1));

        // The prey takes it over, so from here on the hunt is run by the peer of the very player
        // being hunted.
        prey.Do([&] { Scratcher(prey, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Scratcher(prey, id)->HasStateAuthority(); }, 2));
        RunFrames(2);
        for (const Player* seer : {&holder, &prey})
            EXPECT_FALSE(Scratcher(*seer, id)->IsAttackColliderActive());
        // The target is not carried over with the authority, so the new holder begins with none
        // and has to find the prey by sight.
        EXPECT_EQ(Scratcher(prey, id)->Target(), nullptr) << "whom it hunted was the old holder's to know";
        const float before = Health(prey);
        // It finds them again for itself, and slashes.
        EXPECT_TRUE(RunUntil([&] { return Health(prey) < before; }, 6));
        // Despawned by the prey, who holds it by now, and before they quit, so that no scratcher
        // is left over to disturb the next pass.
        prey.Do([&] { Scratcher(prey, id)->NetObject()->Despawn(); });
        Quit(prey.peer);
        Run(0.5);
    }
}

} // namespace

} // namespace drennholt
