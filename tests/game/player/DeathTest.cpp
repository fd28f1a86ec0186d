/*
 * Plays out deaths on simulated devices and checks them both on the victim's own device and on the
 * copies other devices hold. A test typically places players, applies damage on the victim's
 * device, lets time pass with Run, and then compares health, flags, signals, ragdoll and camera. A
 * fatal hit opens a dying phase of about four seconds; after it the player counts as dead and
 * watches the living until a reset. Checks around that phase depend on the sum of the Run calls
 * before them.
 */
#include "engine/animation/Ragdoll.h"
#include "engine/audio/Mixer.h"
#include "engine/dungeon/Dungeon.h"
#include "engine/physics/RigidBody.h"
#include "game/player/IDamageable.h"
#include "game/player/PlayerDamageSystem.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/Tags.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkTemplates.h"
#include "support/Scenery.h"

namespace drennholt {

namespace {

class DeathTest : public GameplayTest {
protected:
    static void Hurt(const Player& player, float damage) {
        player.Do([&] { player.character->statusManager->ApplyDamage(damage); });
    }

    // 1000 is far beyond a full health of 100, and 4.4 s outlasts the dying phase, so the player
    // is already dead and spectating on return.
    void Die(const Player& player) {
        Hurt(player, 1000);
        Run(4.4);
    }

    /// What a new round does to each character.
    static void ResetRound(const Player& player) {
        // Services and the world are looked up per device, so the calls below have to run with
        // this player's device current.
        const Device::Scope scope(player.peer);
        FirstPersonController& character = *player.character;
        character.StopSpectatingFromManager();
        character.RestoreCameraToPlayer();
        character.ActivateController();
        character.UnlockPlayer();
        // Both flags are cleared because a reset may come after death or in the middle of the
        // dying phase.
        character.matchStatus->playerDead = false;
        character.matchStatus->inbetweenDeath = false;
        character.statusManager->FullRestore();
        character.ResetToStandingRPC();
        character.TeleportPlayer({}, kNoRotation);
    }

    /// Notes the signals of a death in `heard`.
    void Listen(const Player& player) {
        // Each signal appends one word and a space, so comparing a single string checks which
        // signals came, how often and in what order. Connect before the damage, and for one player
        // per test, since `heard` does not say whose signal it was.
        PlayerEvents& events = player.peer.Get<PlayerEvents>();
        events.damageTaken.Connect(this, [this] { heard += "hurt "; });
        events.killed.Connect(this, [this] { heard += "killed "; });
        events.dying.Connect(this, [this] { heard += "dying "; });
        events.died.Connect(this, [this] { heard += "died "; });
        events.smokeDeathEnded.Connect(this, [this] { heard += "choked "; });
    }

    template <class T>
    static T& AddVolume(Vec3 center) {
        // The box is 2 high, so a centre at height 1 makes it reach from the floor to 2. It is
        // added to the current device's world, and the component is returned for the caller to set
        // up.
        BoxCollider& box = AddBox(center, {1, 2, 1});
        box.SetTrigger(true);
        return box.Object().Add<T>();
    }

    // Aims at a point 1.2 above the watched player's feet: the spectator's camera must be within
    // 3.5 of it and turned less than 10 degrees away from it.
    static bool IsWatching(const Player& spectator, const Player& watched) {
        const SceneObject& camera = spectator.character->playerCamera->Object();
        const Vec3 sight = watched.Feet() + kUp * 1.2f - camera.Position();
        return Length(sight) < 3.5f && Angle(camera.Forward(), sight) < 10;
    }

    // Really moves the player and takes half a second, which later position and timing checks must
    // allow for. Walking at 3 m/s covers about 1.5 m, hence the threshold of 1; height is left out
    // so that a fall does not count as walking.
    bool CanWalk(const Player& player) {
        const Vec3 start = player.Feet();
        player.Hold(Key::W);
        Run(0.5);
        player.Release(Key::W);
        return Length(Horizontal(player.Feet() - start)) > 1;
    }

    std::string heard;
};

TEST_F(DeathTest, WalkingIntoAHazardKillsAndThePlayerWatchesTheLivingUntilTheNextRound) {
    const Player victim = JoinGame();
    const Player witness = JoinGame();
    Place(witness, {4, 0, 0});
    Listen(victim);
    // Each device has its own world, so the hazard is built on both. It spans z from -2.5 to -1.5
    // behind the victim's start, while the witness at x = 4 stays clear of it.
    for (const Player& player : {victim, witness})
        player.Do([] {
            auto& hazard = AddVolume<PlayerDamageSystem>({0, 1, -2});
            hazard.instaKill = hazard.setDetail = true;
            hazard.detailToAdd = "Hound";
        });
    const auto copy = witness.Sees(victim);
    const SceneObject& head = *victim.character->Object().FindChild("Head");

    victim.Hold(Key::S);
    // Waits for the dying flag to reach the witness's copy, so the checks below also prove that
    // the state was carried across devices.
    ASSERT_TRUE(RunUntil([&] { return copy->matchStatus->inbetweenDeath.Get(); }));
    victim.Release(Key::S);
    EXPECT_EQ(copy->statusManager->Health, 0);
    // The hazard supplies "Hound", but the victim's record holds the wording for that cause.
    EXPECT_EQ(*copy->matchStatus->playerDetail, "Mauled");
    EXPECT_TRUE(copy->ragdollHandler->IsDown());
    EXPECT_FALSE(copy->namePlate->IsActive());
    EXPECT_FALSE(CanWalk(victim));
    // With the half second spent in CanWalk this makes 3.8 s, just short of the end of the dying
    // phase, so "died" must not have been heard yet.
    Run(3.3);
    EXPECT_EQ(heard, "hurt killed dying ");
    EXPECT_TRUE(head.IsActive());
    // While dying, the camera looks at the player's own fallen body.
    EXPECT_LT(Angle(victim.character->playerCamera->Object().Forward(),
                    victim.character->ragdollHandler->HipsPosition() - victim.Eyes()),
              10);

    Run(1);
    EXPECT_EQ(heard, "hurt killed dying died ");
    EXPECT_TRUE(copy->matchStatus->playerDead);
    // Once dead, the character itself is carried to the safe area, and the witness's copy must
    // follow.
    EXPECT_THAT(copy->Object().Position(),
                IsWithin(0.05f, victim.peer.scene.FindTagged(kSafeAreaTag)->Position()));
    EXPECT_TRUE(IsWatching(victim, witness));
    EXPECT_TRUE(victim.peer.scene.FindTagged(kSpectatorPanelTag));
    EXPECT_EQ(witness.character->statusManager->Health, 100);

    // The reset runs on the victim's device alone; the checks on `copy` after the next second show
    // that standing up reaches the witness too.
    ResetRound(victim);
    Run(1);
    EXPECT_THAT(victim.Eyes(), IsWithin(0.3f, Vec3(0, 1.65f, 0)));
    EXPECT_FALSE(victim.peer.scene.FindTagged(kSpectatorPanelTag));
    EXPECT_FALSE(head.IsActive());
    EXPECT_FALSE(copy->ragdollHandler->IsDown());
    EXPECT_TRUE(copy->namePlate->IsActive());
    EXPECT_TRUE(CanWalk(victim));
}

TEST_F(DeathTest, AResetDuringTheDyingPhaseEndsIt) {
    const Player player = PlayAlone();
    Listen(player);
    Hurt(player, 100);
    // Three seconds is inside the dying phase. Three more after the reset would pass its end if
    // the old countdown still ran, and "died" would then appear in `heard`.
    Run(3);
    ResetRound(player);
    Run(3);
    EXPECT_TRUE(player.character->matchStatus->IsAlive());
    EXPECT_THAT(player.Feet(), IsWithin(0.05f, Vec3()));
    EXPECT_TRUE(CanWalk(player));
    EXPECT_EQ(heard, "hurt killed dying ");

    // Killed again in the very frame of the reset, they have a whole phase ahead of them.
    Hurt(player, 100);
    // No frame runs between this reset and the next hit. A countdown left over from the first hit
    // would end about 1 s later, whereas a fresh one ends between 3.9 and 4.1 s.
    Run(3);
    ResetRound(player);
    Hurt(player, 100);
    Run(3.9);
    EXPECT_FALSE(player.character->matchStatus->playerDead);
    Run(0.2);
    EXPECT_TRUE(player.character->matchStatus->playerDead);
}

TEST_F(DeathTest, TheSpectatorStepsThroughTheLivingAndAsksForTheEndWhenNoneAreLeft) {
    const Player ghost = JoinGame();
    const Player first = JoinGame();
    const Player second = JoinGame();
    Place(first, {-4, 0, 2});
    Place(second, {4, 0, -1});
    int requests = 0;
    ghost.peer.Get<PlayerEvents>().nobodyLeftToWatch.Connect(this, [&] { ++requests; });
    Die(ghost);
    EXPECT_EQ(ghost.character->SpectatorTargetCount(), 2);
    EXPECT_TRUE(IsWatching(ghost, first));
    // D steps forward and wraps round, from first to second and back to first; A steps backward
    // and wraps too, from first to second.
    for (const auto& [key, watched] : {std::pair{Key::D, second}, {Key::D, first}, {Key::A, second}}) {
        ghost.Press(key);
        RunFrames(2);
        EXPECT_TRUE(IsWatching(ghost, watched));
    }

    // The watched player leaves, so the view must move to the remaining one without a key press.
    Quit(second.peer);
    Run(0.5);
    EXPECT_TRUE(IsWatching(ghost, first));
    EXPECT_EQ(requests, 0);

    Hurt(first, 100);
    // After 3 s the last player is still in the dying phase but no longer counts as someone to
    // watch. The signal has come three times by then, so it is repeated rather than raised once.
    Run(3);
    EXPECT_EQ(requests, 3);
    EXPECT_THAT(ghost.Eyes(), IsWithin(0.3f, ghost.Feet() + kUp * 1.65f));
}

TEST_F(DeathTest, TheSpectatorLeavesTheDeathViewAloneAndStopsByItselfOnRevival) {
    const Player ghost = JoinGame();
    // Somebody has to stay alive, or there would be nobody to spectate.
    JoinGame();
    Die(ghost);
    const Device::Scope scope(ghost.peer);
    SceneObject& view = World().Create("View", {5, 4, 5});
    Service<PlayerEvents>().cameraDeathLocation = view;
    ghost.character->CameraToPlace(view);
    Run(1);
    // Exact equality: a whole second of spectating must not have moved the camera off the chosen
    // place.
    EXPECT_EQ(ghost.Eyes(), view.Position());

    // Unlike ResetRound, nothing here tells the character to stop spectating; it has to notice the
    // cleared flag within 0.35 s.
    ghost.character->matchStatus->playerDead = false;
    ghost.character->UnlockPlayer();
    Run(0.35);
    EXPECT_THAT(ghost.Eyes(), IsWithin(0.3f, ghost.Feet() + kUp * 1.65f));
    EXPECT_TRUE(CanWalk(ghost));
}

TEST_F(DeathTest, WoundsShowOnTheHudAndAFlurryOfHitsLeavesTheEyesInPlace) {
    const Player player = PlayAlone();
    const Device::Scope scope(player.peer);
    const Image& figure = *FindTagged<Image>(kHealthBodyTag);
    const Vec3 eyes = player.Eyes();
    const std::pair<float, Color> steps[] = {
        {0, kClear}, {-5, kClear}, {25, {0.8f, 0, 0}}, {35, {0.7f, 0, 0}}, {20, {0.5f, 0, 0}}};
    // Each amount lands as two halves 0.2 s apart, so the second can arrive while the view still
    // reacts to the first. If a reaction took the shifted view as its rest position, the error
    // would add up and the eye check after the loop would fail. Zero and negative amounts must
    // leave the figure clear.
    for (const auto& [damage, color] : steps) {
        Hurt(player, damage / 2);
        Run(0.2);
        Hurt(player, damage / 2);
        Run(0.6);
        EXPECT_EQ(figure.color, color) << damage;
    }
    EXPECT_THAT(player.Eyes(), IsWithin(0.001f, eyes));
    EXPECT_FALSE(World().FindTagged(kCriticalHealthTag));

    // Half a point more brings on the warning, which 80 points of wounds did not. The panel is
    // still there 1.9 s after the hit and gone at 2.1 s.
    Hurt(player, 0.5f);
    Run(0.2);
    EXPECT_TRUE(Service<Mixer>().Find("heartbeat"));
    Run(1.7);
    EXPECT_TRUE(World().FindTagged(kCriticalHealthTag));
    Run(0.2);
    EXPECT_FALSE(World().FindTagged(kCriticalHealthTag));

    player.character->statusManager->FullRestore();
    Run(0.6);
    EXPECT_EQ(figure.color, kClear);
}

TEST_F(DeathTest, OthersHurtAPlayerOnlyByAsking) {
    const Player victim = JoinGame();
    const Player other = JoinGame();
    const Device::Scope scope(other.peer);
    FirstPersonController& copy = *other.Sees(victim);
    // These three calls act directly on another player's copy and must change nothing for the
    // owner.
    copy.statusManager->ApplyDamage(50);
    copy.RequestTeleport({3, 0, 3}, kNoRotation);
    copy.SetFallingModeRPC();
    for (int blast = 0; blast < 3; ++blast) {
        // Blasts come at 0, 0.1 and 0.2 s. With a window of 0.12 s the second is refused and the
        // third accepted, so two requests of 10 reach the owner and leave 80.
        if (copy.statusManager->TryTagExplosionHit(0.12f))
            copy.statusManager->DealDamageRpc(10);
        Run(0.1);
    }
    EXPECT_EQ(victim.character->statusManager->Health, 80);
    EXPECT_THAT(victim.Feet(), IsWithin(0.05f, Vec3()));
    EXPECT_FALSE(victim.character->ragdollHandler->IsDown());
}

TEST_F(DeathTest, AZoneHurtsAtEachEntry) {
    const Player player = PlayAlone();
    player.Do([] {
        auto& zone = AddVolume<PlayerTriggerZone>({3, 1, 0});
        zone.damage = zone.setDetail = true;
        zone.damageValue = 15;
        zone.detailToAdd = "Scratcher";
    });
    // The second 3 stays inside the zone and is no new entry; going to 0 leaves it, and the last 3
    // enters again. Two entries at 15 leave 70.
    for (const float x : {3, 3, 0, 3})
        Place(player, {x, 0, 0});
    EXPECT_EQ(player.character->statusManager->Health, 70);
    EXPECT_EQ(*player.character->matchStatus->playerDetail, "Clawed")
        << "the scratcher's cause, in the victim's words";
}

TEST_F(DeathTest, AnAttackHurtsAnotherCreatureOnceInItsDelayAndNeverItsOwner) {
    // Stays alive whatever it takes, adds up the damage and keeps the direction of the latest hit.
    struct Creature : Component, IDamageable {
        bool IsDead() const override { return false; }
        void TakeDamage(float damage, SceneObject*, Vec3, Vec3 direction) override {
            taken += damage;
            pushed = direction;
        }
        float taken = 0;
        Vec3 pushed{};
    };
    const Player player = PlayAlone();
    const Device::Scope scope(player.peer);
    const Template& recipe = Service<NetworkTemplates>().Add({"Creature", [](SceneObject& object) {
                                                                  object.Add<NetworkObject>();
                                                                  object.Add<CharacterController>();
                                                                  object.Add<Creature>();
                                                              }});
    SceneObject& biter = player.peer.runner->Spawn(recipe, {3, 1, 0})->Object();
    SceneObject& bitten = player.peer.runner->Spawn(recipe, {3.8f, 1, 0})->Object();
    SceneObject& jaws = AddVolume<PlayerDamageSystem>(biter.Position()).Object();
    // The parent marks the biter as the owner of the jaws, which it overlaps as well. It is set
    // before a frame runs, so the first contact already knows whom to spare.
    jaws.SetParent(&biter);

    for (int bite = 0; bite < 3; ++bite) {
        // Switching the jaws off and on starts the same overlap afresh, three times within 0.39 s.
        jaws.SetActive(true);
        Run(0.13);
        jaws.SetActive(false);
    }
    EXPECT_EQ(bitten.Get<Creature>()->taken, 60);
    EXPECT_THAT(bitten.Get<Creature>()->pushed, IsWithin(0.01f, kRight));
    EXPECT_EQ(biter.Get<Creature>()->taken, 0);
}

/// A crew killed all over a level is carried to the safe area, where the four bodies come down together
/// beside the bench. On every device each lies still on the floor within seconds, and stays so, which the
/// host needs when nobody is left to play; and everyone stands up again for the next round.
TEST_F(DeathTest, AWholeCrewKilledInALevelLiesStillAtTheSafeAreaAndStandsUpForTheNextRound) {
    constexpr double kSettleSeconds = 5;
    std::vector<Player> crew;
    for (int joined = 0; joined < 4; ++joined)
        crew.push_back(JoinGame());
    crew[0].Do([] {
        for (auto& settings : RoundManager::instance()->levelSettings) {
            LevelSettings empty = *settings;
            // The settings are shared as const, so a changed copy replaces each one, before the
            // portal is used.
            empty.minItems = empty.maxItems = empty.minMines = empty.maxMines = empty.maxPowerLevel = 0;
            settings = std::make_shared<const LevelSettings>(empty);
        }
        OpenPortal::instance()->Interaction();
    });
    const auto inLevel = [](const Player& player) {
        return player.Do([] { return RoundManager::instance()->runtimeDungeon->CurrentLevel() != nullptr; });
    };
    // A hard stop on failure, because the next block dereferences the current level on each
    // device.
    ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(crew, inLevel); }, 60));
    for (std::size_t index = 0; index < crew.size(); ++index)
        crew[index].Do([&] {
            SpawnManager::instance()->StopSpawning();
            const auto nodes = RoundManager::instance()->runtimeDungeon->CurrentLevel()->Tagged("AINode");
            // Spreads the crew over the nodes: with 10 of them, the four players get 0, 2, 5 and
            // 7.
            const Stance& node = nodes[nodes.size() * index / crew.size()];
            FirstPersonController& character = *crew[index].character;
            character.TeleportPlayer(node.position, node.rotation);
            // The teleport bypasses the walk through the portal, so the whereabouts are set by
            // hand.
            character.playerInLevel = true;
            character.playerInLab = false;
        });
    Run(2);
    for (const Player& player : crew)
        Hurt(player, 1000);
    Run(4.4 + kSettleSeconds);

    // Counts limbs in that player's own world, so it covers all four bodies as simulated on that
    // device.
    const auto awakeLimbs = [](const Player& player) {
        return player.Do([] {
            return std::ranges::count_if(World().FindAll<RigidBody>(), [](const RigidBody* limb) {
                return limb->Object().GetLayer() == Layer::Ragdoll && !limb->IsSleeping();
            });
        });
    };
    const Vec3 safeArea = crew[0].Do([] { return World().FindTagged(kSafeAreaTag)->Position(); });
    // Twenty rounds, half a second apart, from 5 to 14.5 s after the deaths: a body that wakes
    // again later fails as well.
    for (double waited = 0; waited < 2 * kSettleSeconds; waited += 0.5) {
        SCOPED_TRACE(kSettleSeconds + waited);
        for (const Player& player : crew) {
            EXPECT_EQ(awakeLimbs(player), 0);
            for (const Player& dead : crew) {
                const Vec3 hips = player.Sees(dead)->ragdollHandler->HipsPosition();
                EXPECT_LT(Length(Horizontal(hips - safeArea)), 1.5f);
                EXPECT_LT(hips.y, safeArea.y + 0.4f);
            }
        }
        Run(0.5);
    }

    // No ResetRound here; the game has to start the next round by itself.
    ASSERT_TRUE(RunUntil([&] { return crew[0].character->matchStatus->IsAlive(); }, 30));
    Run(1);
    for (const Player& player : crew)
        for (const Player& other : crew)
            EXPECT_FALSE(player.Sees(other)->ragdollHandler->IsDown());
}

TEST_F(DeathTest, TheSmokeEndsTheGameWithoutAWound) {
    const Player player = PlayAlone();
    Listen(player);
    player.Do([&] { player.character->statusManager->StartSmokeDeath(); });
    Run(4.3);
    EXPECT_TRUE(player.peer.Get<Mixer>().Find("player_cough"));
    // The end comes between 13.8 and 14 s after the smoke starts, with none of the signals of an
    // ordinary death.
    Run(9.5);
    EXPECT_EQ(heard, "");
    Run(0.2);
    EXPECT_EQ(heard, "choked ");
}

} // namespace

} // namespace drennholt
