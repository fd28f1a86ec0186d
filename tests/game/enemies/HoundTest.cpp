#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyLab.h"
#include "game/enemies/HoundAI.h"
#include "game/player/StatusManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <utility>

namespace drennholt {

namespace {

using State = HoundAI::State;

/// Its home, at the lab's south-west waypoint; it is spawned a metre south of it.
constexpr Vec3 kHome{-4, 0, -3};
constexpr Vec3 kSpawn{-4, 0, -4};
constexpr std::array<Vec3, 4> kWaypoints{{kHome, {4, 0, -3}, {4, 0, 3}, {-4, 0, 3}}};
/// In the sales room, behind the lab's east wall, where the hound sees nobody.
constexpr Vec3 kHidden{12, 0, -4};
constexpr int kBite = 25;

/// The real hound, in the lab with four waypoints.
class HoundTest : public GameplayTest {
protected:
    /// Joins, hidden from the hound, with the floor and the waypoints laid on their device as a level's are.
    Player Join() {
        const Player player = JoinGame();
        player.Do([] { LayLab(kSpawn, kWaypoints); });
        Place(player, kHidden + Vec3(0, 0, static_cast<float>(++joined)));
        return player;
    }
    static NetworkId Spawn(const Player& holder, Vec3 at = kSpawn) {
        return holder.Do([&] {
            const Template* hound = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("HoundAI"));
            return NetworkRunner::instance()->Spawn(*hound, at)->Id();
        });
    }
    static Ref<HoundAI> Hound(const Player& player, NetworkId id) { return player.peer.Find<HoundAI>(id); }
    static State StateOf(const Player& player, NetworkId id) {
        return player.Do([&] { return Hound(player, id)->currentState.Get(); });
    }
    /// Runs until the hound is in `state` as `player` has it.
    [[nodiscard]] bool RunUntilIn(const Player& player, NetworkId id, State state, double timeout = 10) {
        return RunUntil([&] { return StateOf(player, id) == state; }, timeout);
    }
    /// Sets fields on the hound's holder, as the template would have.
    template <class Change>
    static void Tune(const Player& holder, NetworkId id, Change change) {
        holder.Do([&] { change(*Hound(holder, id)); });
    }
    static float Health(const Player& seer, const Player& of) {
        return seer.Do([&] { return seer.Sees(of)->statusManager->Health.Get(); });
    }
    /// Where it lives, as its holder chose; the waypoint's point on the floor.
    static Vec3 Home(const Player& holder, NetworkId id) {
        return holder.Do([&] { return Hound(holder, id)->HomePosition(); });
    }

    /// Despawns it, from the peer that holds it.
    void Remove(const Player& holder, NetworkId id) {
        holder.Do([&] { Hound(holder, id)->NetObject()->Despawn(); });
        Run(0.3);
    }

    int joined = 0;
};

TEST_F(HoundTest, ItMakesItsHomeAtTheNearestWaypointAndPatrolsItsTerritoryNeverTheSameNodeTwiceRunning) {
    const Player holder = Join();
    const NetworkId four = Spawn(holder);
    Run(0.2);
    EXPECT_EQ(StateOf(holder, four), State::Idle);
    EXPECT_LT(Length(Horizontal(Home(holder, four) - kHome)), 0.2f);
    const auto choices = [&](NetworkId id, std::size_t nodes) {
        SCOPED_TRACE(nodes);
        holder.Do([&] {
            HoundAI& hound = *Hound(holder, id);
            ASSERT_EQ(hound.TerritoryNodes().size(), nodes);
            EXPECT_EQ(hound.TerritoryNodes().front()->Position(), kHome) << "nearest first";
            int before = hound.PatrolIndex();
            for (int choice = 0; choice < 12; ++choice) {
                EXPECT_TRUE(hound.ChoosePatrolDestination());
                if (nodes > 1)
                    EXPECT_NE(hound.PatrolIndex(), before);
                else
                    EXPECT_EQ(hound.PatrolIndex(), 0);
                before = hound.PatrolIndex();
            }
        });
    };
    choices(four, 4);
    // It idles at most 3.25 s, then walks its rounds.
    EXPECT_TRUE(RunUntilIn(holder, four, State::Patrol, 3.5));
    const Vec3 from = holder.Do([&] { return Hound(holder, four)->Object().Position(); });
    Run(1);
    const Vec3 to = holder.Do([&] { return Hound(holder, four)->Object().Position(); });
    EXPECT_GT(Length(Horizontal(to - from)), 1.0f);

    // A hound spawned when only its home waypoint is left has that one for its whole territory.
    Remove(holder, four);
    holder.Do([] {
        for (SceneObject* node : World().FindAllTagged("AINode"))
            if (Length(Horizontal(node->Position() - kHome)) > 0.1f)
                node->Destroy();
    });
    const NetworkId one = Spawn(holder, kHome + Vec3(1, 0, 0));
    Run(0.2);
    choices(one, 1);
}

TEST_F(HoundTest, ItBarksAtWhoeverComesIntoItsTerritoryThenChasesAndBitesThemAndEveryPeerSeesAndHearsIt) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    Run(0.5);
    EXPECT_EQ(StateOf(holder, id), State::Idle);

    // Let in at a known moment: the hound does not look while they walk up.
    Tune(holder, id, [](HoundAI& hound) { hound.territoryRadius = 0; });
    Place(victim, kHome + Vec3(4, 0, 1));
    Tune(holder, id, [](HoundAI& hound) { hound.territoryRadius = 20; });
    ASSERT_TRUE(RunUntilIn(holder, id, State::Barking, 0.2));
    EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->Target(); }), &holder.Sees(victim)->Object());
    Run(2);
    EXPECT_EQ(StateOf(holder, id), State::Barking) << "it barks for 2.25 s";
    ASSERT_TRUE(RunUntilIn(holder, id, State::Chase, 0.5));
    RunFrames(3);
    victim.Do([&] {
        const HoundAI& hound = *Hound(victim, id);
        EXPECT_TRUE(hound.animator->GetBool("Run"));
        EXPECT_FALSE(hound.animator->GetBool("Idle"));
        EXPECT_TRUE(hound.audioSource->IsPlaying(hound.runClip));
    });

    ASSERT_TRUE(RunUntilIn(holder, id, State::Attacking, 3));
    ASSERT_TRUE(RunUntil([&] { return Health(victim, victim) < StatusManager::kBaseMaxHealth; }, 1));
    Run(0.3);
    for (const Player* seer : {&holder, &victim})
        EXPECT_EQ(Health(*seer, victim), StatusManager::kBaseMaxHealth - kBite);
    // With its prey still in reach it bites again once the cooldown is over, and not before.
    EXPECT_TRUE(
        RunUntil([&] { return Health(victim, victim) <= StatusManager::kBaseMaxHealth - 2 * kBite; }, 2));
}

TEST_F(HoundTest, ItBarksOnlyAtPlayersWithinItsTerritoryAndTwoMetresMore) {
    struct Row {
        float distance;
        bool barks;
    };
    const Player holder = Join();
    const Player visitor = Join();
    for (const Row row : {Row{4.8f, true}, Row{5.2f, false}}) {
        SCOPED_TRACE(row.distance);
        const NetworkId id = Spawn(holder);
        Run(0.3);
        Tune(holder, id, [](HoundAI& hound) { hound.territoryRadius = 3; });
        Place(visitor, Home(holder, id) + Vec3(row.distance, 0, 0));
        Run(1);
        EXPECT_EQ(StateOf(holder, id) == State::Barking, row.barks);
        Remove(holder, id);
        Place(visitor, kHidden);
    }
}

TEST_F(HoundTest, AChaseGoesOnWithinTheLeashAndEndsBeyondItAndTheTerritoryIsTheLeastLeash) {
    struct Row {
        float leash;
        float inside;
        float outside;
    };
    const Player holder = Join();
    const Player prey = Join();
    // Beyond the leash, and beyond its territory too, so that it does not bark at once again.
    for (const Row row : {Row{6, 5.5f, 6.5f}, Row{1, 2.5f, 5.5f}}) {
        SCOPED_TRACE(row.leash);
        const NetworkId id = Spawn(holder);
        Run(0.3);
        Tune(holder, id, [&](HoundAI& hound) {
            hound.territoryRadius = 3;
            hound.chaseLeashRadius = row.leash;
            hound.attackRange = 0;
        });
        const Vec3 home = Home(holder, id);
        Place(prey, home + Vec3(2, 0, 0));
        ASSERT_TRUE(RunUntilIn(holder, id, State::Chase, 4));
        Place(prey, home + Vec3(row.inside, 0, 0));
        Run(0.5);
        EXPECT_EQ(StateOf(holder, id), State::Chase);
        Place(prey, home + Vec3(row.outside, 0, 0));
        RunFrames(3);
        // Home, where it already is, and so on to its rounds.
        const State after = StateOf(holder, id);
        EXPECT_TRUE(after == State::Return || after == State::Patrol) << static_cast<int>(after);
        EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->Target(); }), nullptr);
        Remove(holder, id);
        Place(prey, kHidden);
    }
}

TEST_F(HoundTest, HitsCountDownItsHealthTurnItOnTheAttackerAndTheFourthKillsItWhereItStands) {
    struct Row {
        std::vector<float> hits;
        float health;
    };
    const std::array<Row, 3> rows{{{{0, -1}, 4}, {{2.5f}, 1.5f}, {{1, 1, 1, 1}, 0}}};
    const Player holder = Join();
    const Player attacker = Join();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.health);
        const NetworkId id = Spawn(holder);
        Run(0.3);
        // Then into the lab, where it can reach them, and out of its territory, so that only the hits set
        // it on.
        Tune(holder, id, [](HoundAI& hound) { hound.territoryRadius = 0.5f; });
        Place(attacker, kHome + Vec3(6, 0, 6));
        ASSERT_LE(StateOf(holder, id), State::Patrol) << "at rest or on its rounds";
        for (const float hit : row.hits) {
            attacker.Do([&] { Hound(attacker, id)->TakeDamage(hit, &attacker.character->Object(), {}, {}); });
            Run(0.2);
        }
        EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->currentHealth.Get(); }), row.health);
        const State state = StateOf(holder, id);
        if (row.health == 4)
            EXPECT_NE(state, State::Chase) << "nothing happened";
        else if (row.health > 0) {
            EXPECT_EQ(state, State::Chase) << "it turns on its attacker, wherever they stand";
            EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->Target(); }),
                      &holder.Sees(attacker)->Object());
        } else
            EXPECT_EQ(state, State::Dead);
    }

    // The dead one lies still on every peer, and is past hurting.
    const NetworkId dead = holder.Do([] { return World().FindAll<HoundAI>().back()->NetObject()->Id(); });
    attacker.Do([&] { Hound(attacker, dead)->TakeDamage(1, &attacker.character->Object(), {}, {}); });
    Run(1);
    for (const Player* seer : {&holder, &attacker})
        seer->Do([&] {
            const HoundAI& hound = *Hound(*seer, dead);
            EXPECT_TRUE(hound.IsDead());
            EXPECT_TRUE(hound.animator->GetBool("Dead"));
            EXPECT_FALSE(hound.animator->GetBool("Walk"));
            EXPECT_FALSE(hound.IsAttackColliderActive());
            EXPECT_FALSE(hound.audioSource->IsPlaying());
        });
    EXPECT_EQ(StateOf(holder, dead), State::Dead);
    EXPECT_EQ(holder.Do([&] { return Hound(holder, dead)->currentHealth.Get(); }), 0);
}

TEST_F(HoundTest, AHitFromBeyondTheLeashSendsItAfterTheAttackerAndAtOnceBackHome) {
    const Player holder = Join();
    const Player attacker = Join();
    const NetworkId id = Spawn(holder);
    Run(0.3);
    Tune(holder, id, [](HoundAI& hound) { hound.chaseLeashRadius = hound.territoryRadius = 5; });
    ASSERT_EQ(StateOf(holder, id), State::Idle);
    attacker.Do([&] { Hound(attacker, id)->TakeDamage(1, &attacker.character->Object(), {}, {}); });
    Run(0.3);
    // It went for them, and at its next step gave up for home, where it stands.
    const State after = StateOf(holder, id);
    EXPECT_TRUE(after == State::Return || after == State::Patrol) << static_cast<int>(after);
    EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->Target(); }), nullptr);
    EXPECT_EQ(holder.Do([&] { return Hound(holder, id)->currentHealth.Get(); }), 3);
}

// Whom it hunted was its old holder's to know. The heir starts with nobody, goes on from the state it was in,
// and finds its prey again only by sight: a player that it cannot see, well inside its leash, is not hunted.
TEST_F(HoundTest, ANewHolderMidChaseOrMidBiteDropsTheBiteAndHuntsNobodyItCannotSee) {
    const Player holder = Join();
    for (const State when : {State::Chase, State::Attacking}) {
        SCOPED_TRACE(static_cast<int>(when));
        // A fresh prey each time, with all its health.
        const Player prey = Join();
        const NetworkId id = Spawn(holder);
        Run(0.3);
        if (when == State::Chase)
            Tune(holder, id, [](HoundAI& hound) { hound.attackRange = 0; });
        Place(prey, Home(holder, id) + Vec3(3, 0, 1));
        ASSERT_TRUE(RunUntilIn(holder, id, when, 5));
        if (when == State::Attacking)
            ASSERT_TRUE(RunUntil([&] { return Hound(prey, id)->IsAttackColliderActive(); }, 1));

        // The prey steps back to the lab's far corner, well inside the leash and within reach, but beyond
        // what its eyes make out on the peer that takes it over.
        const float sight = prey.Do([&] { return std::exchange(Hound(prey, id)->sensor->range, 2.0f); });
        Place(prey, {4, 0, 3});
        prey.Do([&] { Hound(prey, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Hound(prey, id)->HasStateAuthority(); }, 2));
        RunFrames(2);
        for (const Player* seer : {&holder, &prey})
            EXPECT_FALSE(Hound(*seer, id)->IsAttackColliderActive());
        EXPECT_FALSE(prey.Do([&] { return Hound(prey, id)->attackCoroutineRunning.Get(); }));
        // It gives up at its next step, for home or, standing there already, its rounds.
        const auto gaveUp = [&] {
            return StateOf(prey, id) == State::Return || StateOf(prey, id) == State::Patrol;
        };
        EXPECT_TRUE(RunUntil(gaveUp, 0.5)) << static_cast<int>(StateOf(prey, id));
        EXPECT_EQ(prey.Do([&] { return Hound(prey, id)->Target(); }), nullptr);

        // Back in its sight, the prey is barked at and chased again.
        prey.Do([&] { Hound(prey, id)->sensor->range = sight; });
        Place(prey, Home(prey, id) + Vec3(3, 0, 1));
        EXPECT_TRUE(RunUntilIn(prey, id, State::Chase, 5));
        Remove(prey, id);
        Quit(prey.peer);
        Run(0.5);
    }
}

TEST_F(HoundTest, APostBetweenItAndItsPreyWithinItsStoppingDistanceIsWalkedRoundToBite) {
    // Lower than its eyes and higher than the line of a bite, between where it stands and the victim: the way
    // round is shorter than the distance at which a chase stops.
    constexpr Vec3 kStand{-1, 0, -1};
    constexpr Vec3 kPrey{-1, 0, 0.4f};
    const Player holder = JoinGame();
    holder.Do([&] {
        World()
            .FindTagged("SafeArea")
            ->Parent()
            ->AddChild("Post", {-1, 0.4f, -0.1f})
            .Add<BoxCollider>(Vec3(0.1f, 0.8f, 0.1f));
        LayLab(kSpawn, kWaypoints);
    });
    Place(holder, kHidden);
    const Player victim = Join();
    const NetworkId id = Spawn(holder, kStand);
    Place(victim, kPrey, 180);
    victim.Do([&] { Hound(victim, id)->TakeDamage(1, &victim.character->Object(), {}, {}); });
    ASSERT_TRUE(RunUntilIn(holder, id, State::Chase, 3));
    EXPECT_TRUE(RunUntil([&] { return Health(victim, victim) < StatusManager::kBaseMaxHealth; }, 5));
}

TEST_F(HoundTest, AHoundThatMakesNoHeadwayIsGivenANewPath) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    ASSERT_TRUE(RunUntilIn(holder, id, State::Patrol, 3.5));
    const auto going = [&] { return holder.Do([&] { return Hound(holder, id)->currentDestination.Get(); }); };
    const Vec3 first = going();
    // Its legs give out: it has a path and no speed.
    Tune(holder, id, [](HoundAI& hound) { hound.agent->speed = 0; });
    Run(1);
    EXPECT_EQ(going(), first) << "not yet";
    Run(0.6);
    EXPECT_NE(going(), first);
    EXPECT_EQ(StateOf(holder, id), State::Patrol);
}

} // namespace

} // namespace drennholt
