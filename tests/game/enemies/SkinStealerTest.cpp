#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/SkinStealerAI.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "platform/preferences/Preferences.h"

#include <cmath>

namespace drennholt {

namespace {

using State = SkinStealerAI::State;

/// The yaw that faces `to` from `from`.
float YawToward(Vec3 from, Vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

/// The real skin stealer, in the lab. It comes a few steps down the lab from the players.
class SkinStealerTest : public EnemyLabTest<SkinStealerAI> {
protected:
    static constexpr Vec3 kOpen{0, 0, 2};

    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "SkinStealerAI"); }
    /// Away from the portal door, which would stand between it and the far corners.
    static NetworkId SpawnInTheOpen(const Player& holder) {
        return holder.Do([&] {
            const Template* kind =
                Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("SkinStealerAI"));
            return NetworkRunner::instance()->Spawn(*kind, kOpen)->Id();
        });
    }
    static Ref<SkinStealerAI> Stealer(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Stealer(seer, id)->currentState.Get(); });
    }
    static Vec3 Where(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Stealer(seer, id)->Object().Position(); });
    }
    static float Health(const Player& player) {
        return player.Do([&] { return player.character->statusManager->Health.Get(); });
    }
    static bool Shows(const Player& seer, NetworkId id, std::string_view clip) {
        return seer.Do([&] { return Stealer(seer, id)->animator->IsIn(clip); });
    }
    static bool Hears(const Player& seer, NetworkId id, SkinStealerAI::Sound sound) {
        return seer.Do([&] {
            const SkinStealerAI& stealer = *Stealer(seer, id);
            return stealer.audioSource->IsPlaying(stealer.sounds[sound]);
        });
    }
    /// How often, over `seconds`, the holder's agent was sent off toward a waypoint, and how many frames
    /// beyond the first such a turn lasted.
    struct Turns {
        int count = 0;
        int lasting = 0;
    };
    Turns CountTurns(const Player& holder, NetworkId id, double seconds) {
        int turns = 0, lasting = 0;
        bool was = false;
        for (double t = 0; t < seconds; t += TestDevice::kFrame) {
            const bool turned = holder.Do([&] {
                const SkinStealerAI& stealer = *Stealer(holder, id);
                return stealer.agent->HasPath() &&
                       std::ranges::any_of(stealer.AINodes(), [&](const Ref<SceneObject>& node) {
                           return Distance(node->Position(), stealer.agent->Destination()) < 0.01f;
                       });
            });
            turns += turned && !was;
            lasting += turned && was;
            was = turned;
            RunFrames(1);
        }
        return {turns, lasting};
    }
    /// Stands them at `feet`, facing `sight` or straight away from it.
    void Face(const Player& player, Vec3 feet, Vec3 sight) { Place(player, feet, YawToward(feet, sight)); }
    void TurnAway(const Player& player, Vec3 feet, Vec3 from) {
        Place(player, feet, YawToward(feet, from) + 180);
    }
    /// Runs frame by frame, noting each state that the holder passes through, in order, once each time.
    std::vector<State> Watch(const Player& holder, NetworkId id, double seconds) {
        std::vector<State> seen;
        for (double t = 0; t < seconds; t += TestDevice::kFrame) {
            const State now = StateOf(holder, id);
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
            RunFrames(1);
        }
        return seen;
    }
};

TEST_F(SkinStealerTest, EveryPeerHuntsTheEmployeeNearestWhereItCameWhateverTheirHealthAndTheFirstOfEquals) {
    const Player holder = Join();
    const Player near = Join();
    TurnAway(holder, {3, 0, 0}, kSpawn);
    TurnAway(near, {0, 0, 1}, kSpawn);
    near.Do([&] { near.character->matchStatus->inbetweenDeath = true; });
    const NetworkId id = Spawn(holder);
    RunFrames(3);
    for (const Player* seer : {&holder, &near})
        EXPECT_EQ(seer->Do([&] { return Stealer(*seer, id)->Target(); }),
                  seer->Do([&] { return &seer->Sees(near)->Object(); }));
    EXPECT_EQ(StateOf(holder, id), State::Chasing);
    EXPECT_EQ(StateOf(near, id), State::Chasing) << "the holder's state is everybody's";
    for (const Player* seer : {&holder, &near})
        EXPECT_TRUE(seer->Do([] { return Prefs().Has("Skinstealer"); })) << "its intel page is unlocked";

    // Two at the same distance: the first that the scene lists.
    Place(near, {-3, 0, 0}, 0);
    const NetworkId tie = Spawn(holder);
    RunFrames(3);
    holder.Do([&] {
        EXPECT_EQ(Stealer(holder, tie)->Target(),
                  &World().FindAll<FirstPersonController>().front()->Object());
    });
}

TEST_F(SkinStealerTest, InReachItHoldsOnASecondWithItsGripOutEverywhereAndThenDragsItsCatchAway) {
    const Player holder = Join();
    const Player victim = Join();
    TurnAway(holder, {4, 0, -3}, kSpawn);
    // Five steps off and looking away: it runs at them and takes hold.
    TurnAway(victim, {0, 0, -1}, kSpawn);
    holder.Do([] { AddWaypoint({-4, 0, 3}); });
    victim.Do([] { AddWaypoint({-4, 0, 3}); });
    const NetworkId id = Spawn(holder);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 0.5));
    RunFrames(10);
    for (const Player* seer : {&holder, &victim}) {
        EXPECT_TRUE(Shows(*seer, id, "run"));
        EXPECT_TRUE(Hears(*seer, id, SkinStealerAI::RunSteps));
        EXPECT_FALSE(seer->Do([&] { return Stealer(*seer, id)->IsAttackColliderActive(); }));
    }

    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Attacking; }, 2));
    const double tookHold = holder.Do([] { return Time().Now(); });
    RunFrames(10);
    for (const Player* seer : {&holder, &victim}) {
        EXPECT_TRUE(seer->Do([&] { return Stealer(*seer, id)->IsAttackColliderActive(); }));
        EXPECT_TRUE(Shows(*seer, id, "grab"));
        EXPECT_TRUE(Hears(*seer, id, SkinStealerAI::Grip));
    }
    EXPECT_GT(holder.Do([&] { return Stealer(holder, id)->KillSequencesRunning(); }), 1)
        << "each tick in reach begins a hold of its own";
    EXPECT_EQ(Health(victim), StatusManager::kBaseMaxHealth - 20);
    EXPECT_EQ(victim.Do([&] { return victim.character->matchStatus->playerDetail.Get(); }), "Skinned");

    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::CarryingBody; }, 2));
    EXPECT_GE(holder.Do([] { return Time().Now(); }) - tookHold, SkinStealerAI::kKillSeconds - 0.05);
    // The next look ends the drag: it is back on them, and takes hold again.
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Attacking; }, 2.5));
    EXPECT_TRUE(RunUntil([&] { return Health(victim) < StatusManager::kBaseMaxHealth - 20; }, 2))
        << "each new hold hurts";
}

TEST_F(SkinStealerTest, ALookTurnsItAwayForOneTickAtEachCheckTowardTheFarthestWaypointOutOfSight) {
    const Player holder = Join();
    const Player watcher = Join();
    TurnAway(holder, {4, 0, -3}, kOpen);
    // In the lab's far corner, beyond its reach, watching it come.
    Face(watcher, {-3, 0, -3}, kOpen);
    for (const Player* peer : {&holder, &watcher})
        peer->Do([] {
            AddWaypoint({4, 0, 3});
            AddWaypoint({-4, 0, 3});
        });
    const NetworkId id = SpawnInTheOpen(holder);
    RunFrames(3);
    ASSERT_EQ(holder.Do([&] { return Stealer(holder, id)->Target(); }),
              holder.Do([&] { return &holder.Sees(watcher)->Object(); }));
    // Held at bay, so that the watcher keeps it in view.
    holder.Do([&] { Stealer(holder, id)->chaseSpeed = 0; });
    const Turns turns = CountTurns(holder, id, 3.5);
    EXPECT_GE(turns.count, 3);
    EXPECT_LE(turns.count, 4);
    EXPECT_EQ(turns.lasting, 0) << "the chase goes on at the next tick";
    holder.Do([&] {
        const SkinStealerAI& stealer = *Stealer(holder, id);
        EXPECT_TRUE(stealer.TargetLooksAtMe());
        // Neither waypoint has a body for the watcher's ray to meet, so neither is seen: the farther wins.
        SceneObject& seenNode = *stealer.AINodes()[0];
        SceneObject& otherNode = *stealer.AINodes()[1];
        const bool firstFarther = Distance(seenNode.Position(), stealer.Object().Position()) >
                                  Distance(otherNode.Position(), stealer.Object().Position());
        EXPECT_EQ(stealer.SafestWaypoint(), firstFarther ? &seenNode : &otherNode);
        // Given a body as tall as the watcher's eyes, a waypoint in view counts as seen, and the other is
        // safest.
        SceneObject& inView = firstFarther ? seenNode : otherNode;
        inView.Add<BoxCollider>(Vec3(0.5f, 2, 0.5f));
        EXPECT_TRUE(stealer.TargetSees(inView));
        EXPECT_EQ(stealer.SafestWaypoint(), firstFarther ? &otherNode : &seenNode);
    });

    // Looking away, nobody turns it.
    TurnAway(watcher, {-3, 0, -3}, Where(holder, id));
    Run(0.2);
    EXPECT_EQ(CountTurns(holder, id, 2.5).count, 0);
}

TEST_F(SkinStealerTest, WithNoWaypointItSkipsTheDragAndWithOneInReachItLaysItsCatchDownThere) {
    struct Row {
        const char* name;
        bool waypoint;
    };
    for (const Row row : {Row{"none", false}, Row{"one at hand", true}}) {
        SCOPED_TRACE(row.name);
        const Player holder = Join();
        const Vec3 victimAt{0, 0, 1};
        TurnAway(holder, victimAt, kSpawn);
        if (row.waypoint)
            holder.Do([&] { AddWaypoint(victimAt + Vec3(0, 0, 1.5f)); });
        const NetworkId id = Spawn(holder);
        const std::vector<State> seen = Watch(holder, id, 2.5);
        const auto carrying = std::ranges::find(seen, State::CarryingBody);
        ASSERT_NE(carrying, seen.end());
        ASSERT_NE(carrying + 1, seen.end());
        EXPECT_EQ(carrying[1], State::Searching) << "the drag ends there, or never begins";
        if (!row.waypoint)
            EXPECT_FALSE(holder.Do([&] { return Stealer(holder, id)->AINodes().size(); }));
        Quit(holder.peer);
        Run(0.5);
    }
}

TEST_F(SkinStealerTest, ANewHolderMidChaseOrMidHoldPutsTheGripAwayEverywhereAndHuntsOn) {
    /// Its quarry, the heir, stands far off, or is held and then steps out of reach as the holder goes.
    constexpr Vec3 kFarOff{-3, 0, -3};
    for (const State leftIn : {State::Chasing, State::Attacking}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        const Player holder = Join();
        const Player heir = Join();
        TurnAway(holder, {4, 0, -3}, kSpawn);
        TurnAway(heir, leftIn == State::Chasing ? kFarOff : Vec3{0, 0, 2.5f}, kSpawn);
        const NetworkId id = Spawn(holder);
        ASSERT_TRUE(RunUntil([&] { return Stealer(heir, id) && StateOf(holder, id) == leftIn; }, 2));
        if (leftIn == State::Attacking) {
            ASSERT_TRUE(RunUntil([&] { return Stealer(heir, id)->IsAttackColliderActive(); }, 0.5));
            TurnAway(heir, kFarOff, Where(heir, id));
        }

        heir.Do([&] { Stealer(heir, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Stealer(heir, id)->HasStateAuthority(); }, 2));
        RunFrames(3);
        EXPECT_EQ(StateOf(heir, id), State::Chasing) << "a hold begun elsewhere is dropped";
        EXPECT_EQ(holder.Do([&] { return Stealer(holder, id)->KillSequencesRunning(); }), 0);
        for (const Player* seer : {&holder, &heir})
            EXPECT_FALSE(seer->Do([&] { return Stealer(*seer, id)->IsAttackColliderActive(); }));

        // The heir hunts its own quarry on, and takes hold with a grip of its own.
        ASSERT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Attacking; }, 3));
        EXPECT_LT(Distance(Where(heir, id), heir.Do([&] { return heir.Feet(); })), 2.01f);
        RunFrames(3);
        for (const Player* seer : {&holder, &heir})
            EXPECT_TRUE(seer->Do([&] { return Stealer(*seer, id)->IsAttackColliderActive(); }));
        EXPECT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::CarryingBody; }, 2));
        Quit(holder.peer);
        Quit(heir.peer);
        Run(1);
    }
}

} // namespace

} // namespace drennholt
