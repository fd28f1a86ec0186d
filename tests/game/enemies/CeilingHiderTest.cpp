/*
 * Checks an ambusher that takes a hide point on the ceiling, hangs there upside down, drops on
 * whoever walks below, strikes, and then chases, patrols or climbs back. Hide points are scene
 * objects made separately in each peer's world, so Join lays them before the enemy is spawned.
 * Several tests build on one chain: Hang waits until it clings, Ambush moves a player beneath it
 * and waits for the strike, and ChaseAfterAStrike does both and then takes the player out of
 * reach. State is read on the holder, and strikes, sound and animation mostly on the victim's
 * peer.
 */
#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "game/enemies/CeilingEnemyNode.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"

#include <array>

namespace drennholt {

namespace {

using State = CeilingHiderAI::State;

/// Just under the lab's ceiling, over open floor south-east of the middle.
constexpr Vec3 kHidePoint{3, 4.9f, -3.2f};
constexpr Vec3 kFloor{3, 0, -3.2f};
/// Within reach of the floor below, and in its locator.
constexpr Vec3 kUnder = kFloor + Vec3(0.9f, 0, 0);
/// In the lab, in plain sight of the floor below, and out of reach.
constexpr Vec3 kAcross = kFloor + Vec3(0, 0, 5);
/// In the sales room, behind the lab's east wall, where it sees nobody.
constexpr Vec3 kHidden{12, 0, -4};
// What one strike takes off. The health checks use multiples of it, so two strikes leave the base
// health less 70.
constexpr int kStrike = 35;

/// The real ceiling hider, in the lab with hide points laid on every peer as a level's are.
class CeilingHiderTest : public EnemyLabTest<CeilingHiderAI> {
protected:
    /// Joins out of its sight, with the hide points on their device.
    Player Join(std::initializer_list<Vec3> hidePoints = {kHidePoint}) {
        const Player player = EnemyLabTest::Join();
        const std::vector<Vec3> points(hidePoints);
        player.Do([&] {
            for (const Vec3 at : points)
                AddHidePoint(at);
        });
        // Each player stands a metre further along z, the first at -3 and the second at -2, so
        // that they do not overlap.
        Place(player, kHidden + Vec3(0, 0, static_cast<float>(++joined)));
        return player;
    }
    static SceneObject& AddHidePoint(Vec3 at) {
        SceneObject& point = World().Create("Hide", at);
        // The tag marks the object as a hide point, and the component added below carries the
        // occupied flag by which a taken point is told from a free one.
        point.SetTag(std::string(CeilingHiderAI::kHideTag));
        point.Add<CeilingEnemyNode>();
        return point;
    }

    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "CeilingHiderAI"); }
    static Ref<CeilingHiderAI> Hider(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Hider(seer, id)->CurrentState(); });
    }
    static Vec3 Where(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Hider(seer, id)->Object().Position(); });
    }
    static bool Hangs(const Player& seer, NetworkId id) {
        // Turns the up axis by the body's rotation and compares it with up: 1 is upright and -1 is
        // upside down. A value below -0.99 allows a tilt of about 8 degrees.
        return seer.Do([&] { return glm::dot(Hider(seer, id)->Object().Rotation() * kUp, kUp) < -0.99f; });
    }
    static bool Striking(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Hider(seer, id)->IsAttackColliderActive(); });
    }
    static float Health(const Player& seer, const Player& of) {
        return seer.Do([&] { return seer.Sees(of)->statusManager->Health.Get(); });
    }
    /// Sets fields on every peer's copy, as the template would have.
    template <class Change>
    void Tune(NetworkId id, Change change) {
        // Changes each peer's copy, so the setting holds whichever of them runs the behaviour. A
        // peer where Find gives nothing is passed over.
        for (const auto& peer : peers)
            peer->Do([&] {
                if (const Ref<CeilingHiderAI> hider = peer->Find<CeilingHiderAI>(id))
                    change(*hider);
            });
    }

    /// Until it clings to its hide point, upside down.
    void Hang(const Player& holder, NetworkId id, Vec3 at = kHidePoint) {
        ASSERT_TRUE(RunUntil([&] { return Distance(Where(holder, id), at) < 0.01f; }, 8));
        ASSERT_EQ(StateOf(holder, id), State::Hidden);
        ASSERT_TRUE(Hangs(holder, id));
    }
    /// Walks under it, and waits for its strike.
    void Ambush(const Player& victim, NetworkId id) {
        Place(victim, kUnder);
        // Leaves time for noticing the victim, the half-second drop and the start of the strike.
        // It must already hang when this is called, or its climb would use up the time.
        ASSERT_TRUE(RunUntil([&] { return Striking(victim, id); }, 1.5));
    }
    /// Hangs, strikes the victim, who steps out of reach in its sight, and goes after them.
    void ChaseAfterAStrike(const Player& holder, const Player& victim, NetworkId id) {
        Hang(holder, id);
        Ambush(victim, id);
        // This is 5 m from where it landed and in plain sight. Being out of reach ends the
        // striking, and being seen makes it chase instead of idling.
        Place(victim, kAcross);
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 3));
    }

    int joined = 0;
};

TEST_F(CeilingHiderTest,
       ItClingsToItsHidePointUpsideDownAndDropsOnWhoeverWalksUnderToStrikeSeenAndHeardEverywhere) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    RunFrames(10);
    victim.Do([&] {
        const CeilingHiderAI& hider = *Hider(victim, id);
        EXPECT_TRUE(hider.animator->GetBool("Walk")) << "its walk to the hide point is seen everywhere";
        EXPECT_TRUE(hider.walkAudioSource->IsPlaying(hider.walkClip)) << "and heard";
    });
    Hang(holder, id);
    EXPECT_TRUE(RunUntil([&] { return Distance(Where(victim, id), kHidePoint) < 0.05f; }, 0.5));
    EXPECT_TRUE(Hangs(victim, id));
    holder.Do([&] {
        const CeilingHiderAI& hider = *Hider(holder, id);
        // The point is 4.9 m up, but the hide area is the floor straight below it, and how far a
        // player has strayed is judged from there.
        EXPECT_NEAR(hider.HideArea().y, 0, 0.05f) << "the floor below";
        EXPECT_TRUE(hider.HidePoint()->Get<CeilingEnemyNode>()->occupied);
    });
    victim.Do([&] {
        const CeilingHiderAI& hider = *Hider(victim, id);
        EXPECT_FALSE(hider.animator->GetBool("Walk"));
        EXPECT_FALSE(hider.walkAudioSource->IsPlaying());
    });
    Run(2);
    EXPECT_EQ(StateOf(holder, id), State::Hidden) << "it waits for somebody to pass below";

    Place(victim, kUnder);
    // This state lasts only for the drop, so it has to be caught before the wait for the collider.
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::JumpingDown; }, 0.5));
    ASSERT_TRUE(RunUntil([&] { return Striking(victim, id); }, 0.7)) << "the drop takes 0.5 s";
    EXPECT_LT(Distance(Where(holder, id), kFloor), 0.05f);
    EXPECT_FALSE(Hangs(holder, id));
    EXPECT_FALSE(holder.Do([&] { return Hider(holder, id)->HidePoint(); })) << "it lets the point go";
    RunFrames(5);
    victim.Do([&] {
        const CeilingHiderAI& hider = *Hider(victim, id);
        EXPECT_TRUE(hider.animator->IsIn("attack"));
        EXPECT_TRUE(hider.attackAudioSource->IsPlaying(hider.attackClip));
    });
    for (const Player* seer : {&holder, &victim})
        EXPECT_EQ(Health(*seer, victim), StatusManager::kBaseMaxHealth - kStrike);

    // Open for a second, then shut for the cool-down, and again while they are still in reach.
    Run(0.8);
    // About 0.9 s after the opening, from 5 frames and 0.8 s, so a collider that opens for a
    // second must still be out. It then has 0.3 s to shut.
    EXPECT_TRUE(Striking(victim, id));
    ASSERT_TRUE(RunUntil([&] { return !Striking(victim, id); }, 0.3));
    // Bounds the cool-down from both sides: still shut after 1.3 s, and open again by about 1.7 s.
    Run(1.3);
    EXPECT_FALSE(Striking(victim, id));
    EXPECT_TRUE(RunUntil([&] { return Striking(victim, id); }, 0.4));
    RunFrames(5);
    EXPECT_EQ(Health(victim, victim), StatusManager::kBaseMaxHealth - 2 * kStrike);
}

TEST_F(CeilingHiderTest, OutOfReachItChasesWhomItSeesAndGoesBackUpWhenTheyStrayTooFarFromItsHideArea) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    ChaseAfterAStrike(holder, victim, id);
    RunFrames(5);
    victim.Do([&] {
        const CeilingHiderAI& hider = *Hider(victim, id);
        EXPECT_TRUE(hider.walkAudioSource->IsPlaying(hider.walkClip));
        EXPECT_TRUE(hider.animator->GetBool("Walk"));
    });
    EXPECT_EQ(holder.Do([&] { return Hider(holder, id)->Target(); }), &holder.Sees(victim)->Object());
    EXPECT_TRUE(
        RunUntil([&] { return Health(victim, victim) <= StatusManager::kBaseMaxHealth - 2 * kStrike; }, 4))
        << "it catches up and strikes";

    // Standing beyond its reach from the hide area sends it back to the ceiling at the first step of a chase.
    Tune(id, [](CeilingHiderAI& hider) { hider.detectionDistance = 3; });
    // Five metres from the hide area, against the limit of 3 that was just set.
    Place(victim, kFloor + Vec3(-5, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::LookingForHide; }, 4));
    EXPECT_TRUE(holder.peer.Logged(LogLevel::Info, "Player too far from hide area"));
    Hang(holder, id);
}

TEST_F(CeilingHiderTest, AChaseThatLosesSightOfEveryoneEndsInIdlingAndPatrollingWithNoMoreStrikes) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    ChaseAfterAStrike(holder, victim, id);
    // Behind the wall the victim is out of sight, so the chase has nobody left to follow.
    Place(victim, kHidden);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Idle; }, 1));

    // A patrol arrives, whatever stopping distance the chase left it with.
    for (int round = 0; round < 2; ++round) {
        // Goes round twice, so the second patrol starts from where the first one ended. A patrol
        // that never arrived would run out of its 10 s.
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Patrol; }, 3.5));
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Idle; }, 10));
        const Vec3 patrolled = Where(holder, id);
        // The bound is the corner of a square that reaches 10 m each way from the hide area, about
        // 14.1 m off, with half a metre of slack for where it stops.
        EXPECT_LE(Distance(Horizontal(patrolled), Horizontal(kFloor)), 10 * std::sqrt(2.0f) + 0.5f)
            << "about its hide area";
    }
    const float before = Health(victim, victim);
    // Puts the victim a metre from it for 4 s, longer than a strike and its cool-down together, so
    // unchanged health shows that it leaves them alone in these states.
    Place(victim, Where(holder, id) + Vec3(1, 0, 0));
    Run(4);
    const State now = StateOf(holder, id);
    EXPECT_TRUE(now == State::Idle || now == State::Patrol) << static_cast<int>(now);
    EXPECT_EQ(Health(victim, victim), before);
}

TEST_F(CeilingHiderTest, ADyingTargetIsNoTargetAndItGoesAfterTheNearestLivingPlayer) {
    const Player holder = Join();
    const Player victim = Join();
    const Player other = Join();
    const NetworkId id = Spawn(holder);
    Hang(holder, id);
    // One strike now takes the whole base health, so the victim goes down at the first.
    Tune(id,
         [](CeilingHiderAI& hider) { hider.SetAttackDamage(StatusManager::kBaseMaxHealth, "CeilingHider"); });
    // In view before the ambush begins, so there is a living player to turn to as soon as the
    // victim goes down.
    Place(other, kAcross);
    Ambush(victim, id);
    ASSERT_TRUE(RunUntil(
        [&] { return victim.Do([&] { return victim.character->matchStatus->inbetweenDeath.Get(); }); }, 1));
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 3))
        << "a dying target sends it neither back up nor on striking";
    EXPECT_EQ(holder.Do([&] { return Hider(holder, id)->Target(); }), &holder.Sees(other)->Object());
}

TEST_F(CeilingHiderTest, AHiderTakesAFreeHidePointAndSharesOneOnlyWhenAllAreTaken) {
    constexpr Vec3 kSecond{-3, 4.9f, -3.2f};
    struct Row {
        std::initializer_list<Vec3> points;
        bool shared;
    };
    for (const Row& row : {Row{{kHidePoint, kSecond}, false}, Row{{kHidePoint}, true}}) {
        SCOPED_TRACE(row.shared);
        const Player holder = Join(row.points);
        const NetworkId first = Spawn(holder);
        // The first hider needs these frames to claim its point before the second one looks for
        // its own.
        RunFrames(2);
        const NetworkId second = Spawn(holder);
        RunFrames(2);
        const auto [a, b] = holder.Do(
            [&] { return std::pair{Hider(holder, first)->HidePoint(), Hider(holder, second)->HidePoint()}; });
        // Two null pointers would compare equal and pass for a shared point, so both must be set
        // before the comparison.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a == b, row.shared);
        // The warning is expected exactly when the point is shared. In the first row two points
        // serve two hiders, and nothing is logged.
        EXPECT_EQ(
            holder.peer.Logged(LogLevel::Warning, "No available CeilingEnemyNodes! Choosing a random node."),
            row.shared);
        Quit(holder.peer);
        Run(0.5);
    }
}

TEST_F(CeilingHiderTest, WithoutHidePointsItTriesEverySecondAndAPointWithNoFloorBelowIsItsOwnHideArea) {
    const Player holder = Join({});
    const NetworkId id = Spawn(holder);
    // Long enough for more than one try at a second apart; it must go on looking and not settle
    // into another state.
    Run(2.5);
    EXPECT_TRUE(holder.peer.Logged(LogLevel::Warning, "CeilingHiderAI: No EnemyHideCeilling nodes found."));
    EXPECT_EQ(StateOf(holder, id), State::LookingForHide);

    // High over the lab's roof, more than 50 m above anything.
    constexpr Vec3 kSky{3, 60, -3.2f};
    // Added while it is already searching, so a later try has to find it. The 1.5 s below leave
    // room for the pause between tries.
    holder.Do([&] { AddHidePoint(kSky); });
    ASSERT_TRUE(
        RunUntil([&] { return holder.Do([&] { return Hider(holder, id)->HidePoint() != nullptr; }); }, 1.5));
    // With no floor found underneath, the hide area falls back to the point itself, height
    // included.
    EXPECT_EQ(holder.Do([&] { return Hider(holder, id)->HideArea(); }), kSky);
    EXPECT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Hidden; }, 6)) << "it walks toward it";
}

TEST_F(CeilingHiderTest, ANewHolderWhileItHangsChasesOrStrikesSwitchesTheStrikeOffEverywhereAndHuntsOn) {
    for (const State leftIn : {State::Hidden, State::Chase, State::Attack}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        const Player holder = Join();
        const Player heir = Join();
        const NetworkId id = Spawn(holder);
        Hang(holder, id);
        // Both other cases begin with a strike from above. For Attack nothing more is needed, as
        // the handover then comes while the collider is open.
        if (leftIn != State::Hidden)
            Ambush(heir, id);
        // The reach is cut on the holder alone and not through Tune, so the heir's copy keeps its
        // own and can strike once it takes over.
        if (leftIn == State::Chase) {
            // It never catches up on this holder.
            holder.Do([&] { Hider(holder, id)->attackRange = 0; });
            Place(heir, kAcross);
            ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 3));
        }
        // Read before the handover, because the last check asks for health to fall below this
        // under the new holder.
        const float before = Health(heir, heir);

        heir.Do([&] { Hider(heir, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Hider(heir, id)->HasStateAuthority(); }));
        RunFrames(5);
        EXPECT_FALSE(Hider(heir, id)->IsAttackCoroutineRunning);
        for (const Player* seer : {&holder, &heir})
            EXPECT_FALSE(Striking(*seer, id));

        if (leftIn == State::Hidden) {
            // It takes up the point that it clings to, and the ambush goes on.
            EXPECT_EQ(StateOf(heir, id), State::Hidden);
            EXPECT_TRUE(heir.Do([&] { return Hider(heir, id)->HidePoint() != nullptr; }));
            // Time for a wrong move to show: a new holder that looked for a point afresh or
            // dropped too early would have left the ceiling by now.
            Run(1.5);
            EXPECT_LT(Distance(Where(heir, id), kHidePoint), 0.01f);
            EXPECT_TRUE(Hangs(heir, id));
            Ambush(heir, id);
        }
        EXPECT_TRUE(RunUntil([&] { return Health(heir, heir) < before; }, 4)) << "and it strikes again";
        Quit(holder.peer);
        Quit(heir.peer);
        Run(1);
    }
}

} // namespace

} // namespace drennholt
