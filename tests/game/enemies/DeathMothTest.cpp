/*
 * Plays a death moth through rest, waking, chase, bite, flight home and death, and checks that the
 * peers agree on it. In all but the wall test two players join: the one that spawns the moth holds
 * it and decides its state, and the other shows what reaches a peer that doesn't. The tests share
 * one path: join, spawn, wait for the moth to rest, then set it off with light or a blow. State is
 * mostly asked of the holder, while sounds and the bite collider are read on a peer's own copy,
 * after a few frames for the change to arrive.
 */
#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/DeathMothAI.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMatchStatus.h"

#include <cmath>

namespace drennholt {

namespace {

using State = DeathMothAI::State;

/// Where it goes to rest.
constexpr Vec3 kNode{0, 0, 6};

/// The real death moth, in the lab.
class DeathMothTest : public EnemyLabTest<DeathMothAI> {
protected:
    // Adds the waypoint to each joining player's own world, so a peer that takes the moth over
    // later has the same place to send it.
    Player Join() {
        const Player player = EnemyLabTest::Join();
        player.Do([] { World().Create("Node", kNode).SetTag("AINode"); });
        // The moth hunts only those in the level.
        player.Do([&] { player.character->playerInLevel = true; });
        return player;
    }

    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "DeathMothAI"); }
    static Ref<DeathMothAI> Moth(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Moth(seer, id)->currentState.Get(); });
    }
    // Asks the given peer's own audio source, so a sound that plays for the holder alone fails the
    // check for the other player.
    static bool Hears(const Player& player, NetworkId id, DeathMothAI::Sound sound) {
        return player.Do([&] {
            const DeathMothAI& moth = *Moth(player, id);
            return moth.audioSource->IsPlaying(moth.sounds[sound]);
        });
    }
    /// Stands `distance` from it, facing it, with the flashlight on or off.
    void PointAt(const Player& player, NetworkId id, float distance, bool lit) {
        // With the moth at z 6 and a distance of 4, the player stands at z 2, and yaw 0 looks up
        // +z at it. Height is dropped to the floor, so the distance is the one along the ground.
        const Vec3 moth = player.Do([&] { return Moth(player, id)->Object().Position(); });
        const Vec3 at = moth + Vec3(0, 0, -distance);
        Place(player, {at.x, 0, at.z}, 0);
        player.Do([&] { player.character->flashlight = lit; });
    }
    /// A blow from `striker`'s hand, as their bat lands it.
    static void Hit(const Player& striker, NetworkId id, float damage) {
        // The blow is dealt on the striker's peer, which need not be the holder's, so callers let
        // frames pass before they read its effect on the holder.
        striker.Do(
            [&] { Moth(striker, id)->TakeDamage(damage, &striker.character->Object(), {}, kForward); });
    }
    // Running out of time fails the test but returns from this helper alone; the caller's next
    // steps still run.
    void Rest(const Player& holder, NetworkId id) {
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Resting; }, 6));
    }
};

TEST_F(DeathMothTest, ItWalksToAWaypointAndRestsThereHummingOnEveryPeerUntilALitFlashlightHeldOnItWakesIt) {
    const Player holder = Join();
    const Player other = Join();
    // Yaw 180 looks down -z, away from the waypoint at z 6, so both have their backs to the moth
    // while it settles.
    Place(holder, {6, 0, -6}, 180);
    Place(other, {-6, 0, -6}, 180);
    const NetworkId id = Spawn(holder);
    Rest(holder, id);
    RunFrames(10);
    EXPECT_TRUE(holder.Do([&] { return Moth(holder, id)->IsAttached(); }));
    for (const Player* seer : {&holder, &other})
        EXPECT_TRUE(Hears(*seer, id, DeathMothAI::RestHum));

    // An unlit look, however long, wakes nothing.
    PointAt(other, id, 4, false);
    // Three unlit seconds are longer than the 2.5 within which a lit look has to wake it below, so
    // the light is what makes the difference.
    Run(3);
    EXPECT_EQ(StateOf(holder, id), State::Resting);

    PointAt(other, id, 4, true);
    // Together with the wait below, this puts the waking between 1.5 and 2.5 seconds of light.
    Run(1.5);
    EXPECT_EQ(StateOf(holder, id), State::Resting) << "two seconds of light";
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) != State::Resting; }, 1));
    // Compared by address, so the target has to be the holder's own copy of the other player, not
    // the object on that player's peer.
    EXPECT_EQ(holder.Do([&] { return &Moth(holder, id)->Target()->Object(); }),
              &holder.Sees(other)->Object());
    RunFrames(10);
    for (const Player* seer : {&holder, &other}) {
        EXPECT_TRUE(Hears(*seer, id, DeathMothAI::ChaseWings)) << "the chase is heard everywhere";
        // Its cues each at its own loudness: the screech of its waking a little under full.
        const Sound* screech = seer->Do([] { return Service<Mixer>().Find("death_moth_screech"); });
        ASSERT_TRUE(screech);
        EXPECT_FLOAT_EQ(screech->volume, 0.9f);
    }
    EXPECT_TRUE(RunUntil([&] { return Moth(other, id)->IsAttackColliderActive(); }, 4)) << "and it bites";
}

TEST_F(DeathMothTest, ItClingsToTheMostUprightWallInReachOrElseRestsOnTheSpotFacingUp) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    Rest(holder, id);
    holder.Do([&] {
        const DeathMothAI& moth = *Moth(holder, id);
        // The empty spot is probed before the boxes exist: with no wall found, the answer is the
        // spot itself with an upward normal.
        const Vec3 open{0, 0, -2};
        const DeathMothAI::Wall none = moth.FindWallNear(open);
        EXPECT_FALSE(none.found);
        EXPECT_EQ(none.point, open);
        EXPECT_EQ(none.normal, kUp);

        // A slab 2 m off along x, facing back along it; a sloping one nearer never wins over it.
        World().Create("Wall", open + Vec3(2.1f, 1.5f, 0)).Add<BoxCollider>(Vec3(0.2f, 3, 3));
        // Its centre is 1.2 m off against the slab's 2.1, but it leans 40 degrees, so a choice by
        // distance alone would pick it and fail below.
        SceneObject& slope = World().Create("Slope", open + Vec3(-1.2f, 1.5f, 0));
        slope.SetRotation(AngleAxis(40, kForward));
        slope.Add<BoxCollider>(Vec3(0.2f, 3, 3));
        const DeathMothAI::Wall wall = moth.FindWallNear(open);
        EXPECT_TRUE(wall.found);
        EXPECT_NEAR(wall.normal.x, -1, 1e-3f);
        // The slab's centre at 2.1 less half its 0.2 width puts the near face 2 m from the spot.
        EXPECT_NEAR(wall.point.x, open.x + 2, 1e-3f);
    });
}

TEST_F(DeathMothTest, ItFliesHomeOnBeatingWingsWhenItsTargetLeavesTheLevelAndHumsThereWithoutABreak) {
    const Player holder = Join();
    const Player striker = Join();
    const NetworkId id = Spawn(holder);
    Rest(holder, id);
    Hit(striker, id, 1);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    // Half a second of chase takes it off its resting place, so that there is a way home to fly.
    Run(0.5);

    striker.Do([&] { striker.character->playerInLevel = false; });
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Return; }, 1));
    RunFrames(10);
    for (const Player* seer : {&holder, &striker})
        EXPECT_TRUE(Hears(*seer, id, DeathMothAI::ChaseWings)) << "its wings beat all the way home";

    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Resting; }, 6));
    // The id tells one playing of the hum from another: a restart would still sound like humming
    // but would change the id. Zero stands for no hum.
    const auto humOf = [&](const Player& seer) {
        return seer.Do([] {
            const Sound* hum = Service<Mixer>().Find("death_moth_hum");
            return hum ? hum->id : 0;
        });
    };
    // The hum may start at a different moment on each peer, so both must have one before their ids
    // are noted.
    ASSERT_TRUE(RunUntil([&] { return humOf(holder) && humOf(striker); }, 1));
    const std::uint64_t heard[] = {humOf(holder), humOf(striker)};
    RunFrames(30);
    EXPECT_EQ(humOf(holder), heard[0]) << "the hum is never begun again over itself";
    EXPECT_EQ(humOf(striker), heard[1]);
    for (const Player* seer : {&holder, &striker})
        EXPECT_FALSE(Hears(*seer, id, DeathMothAI::ChaseWings));
}

TEST_F(DeathMothTest, ThreeHitsKillItAndItLiesSilentTaggedDeadWithItsBiteOff) {
    const Player holder = Join();
    const Player striker = Join();
    const NetworkId id = Spawn(holder);
    Rest(holder, id);
    Hit(striker, id, 1);
    RunFrames(10);
    EXPECT_EQ(holder.Do([&] { return Moth(holder, id)->HitsRemaining.Get(); }), 2);
    EXPECT_NE(StateOf(holder, id), State::Resting) << "a hit wakes it on the striker";

    // A blow of 2.5 is more than the 2 hits left, and the count must stop at 0 rather than go
    // below it.
    Hit(striker, id, 2.5f);
    RunFrames(10);
    for (const Player* seer : {&holder, &striker}) {
        seer->Do([&] {
            const DeathMothAI& moth = *Moth(*seer, id);
            EXPECT_TRUE(moth.IsDead());
            EXPECT_EQ(moth.HitsRemaining.Get(), 0);
            EXPECT_EQ(moth.Object().Tag(), "DeadEnemy");
            EXPECT_FALSE(moth.IsAttackColliderActive());
            EXPECT_FALSE(moth.audioSource->IsPlaying(moth.sounds[DeathMothAI::RestHum]));
            EXPECT_FALSE(moth.audioSource->IsPlaying(moth.sounds[DeathMothAI::ChaseWings]));
            EXPECT_TRUE(moth.animator->GetBool("Dead"));
        });
    }
}

TEST_F(DeathMothTest, ANewHolderMidChaseOrMidBiteSwitchesTheBiteOffEverywhereAndFliesHomeToRest) {
    for (const State leftIn : {State::Chase, State::Attack}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        const Player holder = Join();
        const Player heir = Join();
        const NetworkId id = Spawn(holder);
        Rest(holder, id);
        // Noted while it still rests, to compare with where it settles under its new holder.
        const Vec3 anchor = holder.Do([&] { return Moth(holder, id)->RestAnchor.Get(); });
        // Woken by a blow, at the striker's feet.
        Place(holder, {anchor.x, 0, anchor.z - 2.5f}, 0);
        Hit(holder, id, 1);
        // The bite is awaited on the heir's peer, so the heir's own copy has its collider on when
        // it takes over and the check below has something to see switched off.
        if (leftIn == State::Attack)
            ASSERT_TRUE(RunUntil([&] { return Moth(heir, id)->IsAttackColliderActive(); }, 3));
        else
            ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));

        // The old holder stays in the room, so the collider can be checked on both sides of the
        // change.
        heir.Do([&] { Moth(heir, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Moth(heir, id)->HasStateAuthority(); }));
        RunFrames(5);
        for (const Player* seer : {&holder, &heir})
            EXPECT_FALSE(Moth(*seer, id)->IsAttackColliderActive());
        EXPECT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Resting; }, 6));
        EXPECT_TRUE(heir.Do([&] { return Moth(heir, id)->IsAttached(); }));
        const Vec3 now = heir.Do([&] { return Moth(heir, id)->Object().Position(); });
        EXPECT_LT(Distance(now, anchor), 0.05f) << "back on its own spot";
        // Both leave and a second passes before the next round joins a new pair and spawns a moth
        // of its own.
        Quit(holder.peer);
        Quit(heir.peer);
        Run(1);
    }
}

} // namespace

} // namespace drennholt
