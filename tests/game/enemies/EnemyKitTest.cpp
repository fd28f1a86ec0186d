/*
 * Checks the behaviour that enemy kinds share, by running a minimal subclass in games of one or
 * two simulated players. Joining registers a hand-built template and bakes a floor for that
 * player. An enemy is then spawned by one peer, its holder, and the other peers look up their own
 * copy by network id. Simulated time has to run between an action and the check of its effect on
 * another peer. The goal is one mutable variable shared by the tests, so those that depend on
 * where the enemy walks set it before they spawn.
 */
#include "EnemyLab.h"
#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyLab.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

namespace {

constexpr std::string_view kStalker = "TestStalker";
// Doubles as the seed of the baked floor, so the enemy starts on ground that its agent can walk.
// The default goal is 6 m from here.
constexpr Vec3 kSpawn{0, 0, 2};
/// Where the stalker is bound: down the lab, along its middle.
inline Vec3 stalkerGoal{0, 0, -4};

/// The least that a kind writes on the kit: it walks to a goal with its attack already out.
class TestStalker : public Enemy {
public:
    // The field is already constructed when this body runs, so the base can be handed a reference
    // to it here. The base's own constructor would be too early.
    TestStalker() { UseDestination(CurrentDestination); }

    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};
    Networked<bool> isAttacking{this, "isAttacking"};

    // Plain counters, not networked: each peer's copy counts only the calls made on it. A handover
    // therefore shows as a pause on the old holder and a resume on the new one.
    int pauses = 0;
    int resumes = 0;

private:
    void OnEnemySpawned() override { SetAttackDamage(35, "Hound"); }
    void Begin() override {
        // A goal of zero means no walk, which leaves the enemy standing where it spawned with its
        // attack out. Snapping comes first in the condition, so it is tried for either goal, and
        // no path is asked for if it fails.
        if (SnapToMesh() && LengthSquared(stalkerGoal) > 0)
            MoveTo(stalkerGoal);
        isAttacking = true;
        ActivateAttackColliderRPC(true);
    }
    void Pause() override { ++pauses; }
    // Resets the flag alone. The collider is not touched here, so the handover test checks it
    // separately.
    void ClearInheritedAttack() override { isAttacking = false; }
    void Resume() override { ++resumes; }
};

void WireStalker(SceneObject& root) {
    root.Add<NetworkObject>();
    root.Add<NetworkTransform>();
    root.Add<NavAgent>();
    AddModel(root, "mine");
    root.Add<EnemyDamageFlash>();
    root.Add<AudioSource>();
    SceneObject& attack = root.AddChild("Attack", kUp);
    // As a trigger it reports a player inside it without pushing them out, so a victim can stand
    // in the attack.
    attack.Add<BoxCollider>(Vec3(1)).SetTrigger(true);
    attack.Add<PlayerDamageSystem>();
    TestStalker& stalker = root.Add<TestStalker>();
    stalker.attackCollider = attack;
    // The order matters: sound calls go by index, and the sound test loops index 1, the run.
    stalker.sounds = {AudioClip::Load("hound_bark"), AudioClip::Load("hound_run")};
}

class EnemyKitTest : public GameplayTest {
protected:
    // Each player gets a template and a floor of their own, so that a peer which takes an enemy
    // over can walk it as the first holder did.
    Player Join() {
        const Player player =
            JoinGame([] { Service<NetworkTemplates>().Add({std::string(kStalker), WireStalker}); });
        player.Do([] { BakeLab(kSpawn); });
        return player;
    }

    // Returns the id and not the object, since each peer has its own copy and the id is what finds
    // it there.
    static NetworkId Spawn(const Player& holder) {
        return holder.Do([] {
            const Template* stalker = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kStalker));
            return NetworkRunner::instance()->Spawn(*stalker, kSpawn)->Id();
        });
    }
    static Ref<TestStalker> Stalker(const Player& player, NetworkId id) {
        return player.peer.Find<TestStalker>(id);
    }
    /// The body's materials are lit, and so are tinted through their overlay.
    static float Redness(const Player& player, NetworkId id) {
        // Gives the strength of the tint on the first material. Each call also expects the overlay
        // colour to be opaque red, even while the amount is 0.
        return player.Do([&] {
            auto* renderer = Stalker(player, id)->Object().Get<MeshRenderer>();
            const Material& material = *renderer->MaterialInstances().front();
            EXPECT_EQ(material.GetColor("_ColorOverlay"), (Color{1, 0, 0, 1}));
            return material.GetFloat("_ColorOverlayAmount");
        });
    }
};

TEST_F(EnemyKitTest, ANewHolderDropsTheStrikeSwitchesTheAttackOffEverywhereAndWalksOnOrStaysStopped) {
    struct Row {
        Vec3 goal;
        bool walksOn;
        NetworkId id{};
    };
    std::array<Row, 2> rows{{{{0, 0, -4}, true}, {{}, false}}};
    const Player first = Join();
    const Player second = Join();
    for (Row& row : rows) {
        stalkerGoal = row.goal;
        row.id = Spawn(first);
        // The next row overwrites the shared goal, so this stalker gets half a second to begin
        // with its own.
        Run(0.5);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.walksOn);
        ASSERT_TRUE(Stalker(second, row.id));
        EXPECT_TRUE(Stalker(second, row.id)->IsAttackColliderActive());
        EXPECT_TRUE(Stalker(second, row.id)->isAttacking);
        // Asked for on the second player's device, as the request is for whoever makes it.
        // Authority does not arrive at once, hence the wait that follows.
        second.Do([&] { Stalker(second, row.id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Stalker(second, row.id)->HasStateAuthority(); }));
    }
    RunFrames(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.walksOn);
        EXPECT_EQ(Stalker(first, row.id)->pauses, 1);
        EXPECT_EQ(Stalker(second, row.id)->resumes, 1);
        EXPECT_FALSE(Stalker(second, row.id)->isAttacking);
        for (const Player* seer : {&first, &second})
            EXPECT_FALSE(Stalker(*seer, row.id)->IsAttackColliderActive());
        const NavAgent& agent = *Stalker(second, row.id)->agent;
        EXPECT_TRUE(agent.IsEnabled());
        // Both agents must be enabled, but only the one with a goal may have a path; the other
        // would otherwise wander off from its spawn point.
        EXPECT_EQ(agent.HasPath(), row.walksOn);
    }
    Run(4);
    for (const Row& row : rows) {
        const Vec3 at = second.Do([&] { return Stalker(second, row.id)->Object().Position(); });
        EXPECT_LT(Length(Horizontal(at - (row.walksOn ? row.goal : kSpawn))), 0.6f) << row.walksOn;
    }
}

TEST_F(EnemyKitTest, ItsAttackHurtsWhoeverWalksIntoItAndItsSoundsAreHeardOnEveryPeer) {
    stalkerGoal = {};
    const Player holder = Join();
    const Player victim = Join();
    // Starts 3 m to the side, clear of the attack, so that the later move onto the enemy is what
    // brings the hit.
    Place(victim, kSpawn + Vec3(3, 0, 0));
    const NetworkId id = Spawn(holder);
    Run(0.5);

    Place(victim, kSpawn);
    Run(0.5);
    for (const Player* seer : {&holder, &victim}) {
        // An exact match: one hit takes 35, and a second within the half second would leave 70
        // missing and fail.
        EXPECT_EQ(seer->Do([&] { return seer->Sees(victim)->statusManager->Health.Get(); }),
                  StatusManager::kBaseMaxHealth - 35);
        EXPECT_EQ(seer->Do([&] { return seer->Sees(victim)->matchStatus->playerDetail.Get(); }), "Mauled")
            << "the hound's cause, in the victim's words";
    }

    const auto running = [&](const Player& player) {
        return player.Do([&] {
            const TestStalker& stalker = *Stalker(player, id);
            return stalker.audioSource->IsPlaying(stalker.sounds[1]);
        });
    };
    // Only its holder may call them.
    victim.Do([&] { Stalker(victim, id)->LoopSoundRPC(1); });
    Run(0.2);
    EXPECT_FALSE(running(holder));
    holder.Do([&] { Stalker(holder, id)->LoopSoundRPC(1); });
    Run(0.2);
    EXPECT_TRUE(running(holder));
    EXPECT_TRUE(running(victim));
    // A negative index stops the loop. The check is made on the peer that did not call it.
    holder.Do([&] { Stalker(holder, id)->LoopSoundRPC(-1); });
    Run(0.2);
    EXPECT_FALSE(running(victim));
}

TEST_F(EnemyKitTest, AHitIsPutDownToThePlayerWhoStruckAndAnEnemyTurnsOnTheirCharacterWhileTheyPlay) {
    const Player holder = Join();
    const Player attacker = Join();
    // Read on the attacker's own device, because the local player differs from runner to runner.
    const PlayerId who = attacker.Do([] { return NetworkRunner::instance()->LocalPlayer(); });
    holder.Do([&] {
        // The bat strikes from somewhere in the character's body, at or below its network object.
        const SceneObject& bat = holder.Sees(attacker)->Object().GetInChildren<MeshRenderer>()->Object();
        EXPECT_EQ(AttackerIdOf(&bat), who);
        EXPECT_EQ(PlayerObjectOf(who), &holder.Sees(attacker)->Object());
        EXPECT_EQ(AttackerIdOf(nullptr), kNoPlayer);
        EXPECT_EQ(AttackerIdOf(&World().Create("Falling shelf")), kNoPlayer);
    });
    Quit(attacker.peer);
    Run(1);
    // The id outlives the player: once they have quit it leads to no object.
    EXPECT_EQ(holder.Do([&] { return PlayerObjectOf(who); }), nullptr);
}

TEST_F(EnemyKitTest, ItHuntsOnlyTheLivingAndTheStrictKindsOnlyThoseInTheLevel) {
    const Player near = Join();
    const Player far = Join();
    Place(near, {0, 0, 1});
    Place(far, {0, 0, -5});
    const auto character = [&](const Player& of) { return &near.Sees(of)->Object(); };
    near.Do([&] {
        EXPECT_EQ(LivingPlayers().size(), 2u);
        // Seen from z = 3, one player is 2 m away and the other 8 m. Both are within 10 m, so the
        // nearer wins, and a range of 1 m reaches neither.
        EXPECT_EQ(NearestLivingPlayer({0, 0, 3}, 10), character(near));
        EXPECT_EQ(NearestLivingPlayer({0, 0, 3}, 1), nullptr) << "out of range";
        EXPECT_FALSE(IsAliveInLevel(*character(near))) << "still in the lab";
        EXPECT_TRUE(IsAliveTarget(World().Create("Dummy"))) << "no status: alive";
        EXPECT_FALSE(IsAliveInLevel(World().Create("Dummy"))) << "no status: not for the strict";
        // Being in the level and dying are set together, so the strict check that fails on the
        // other peer fails because of the dying alone.
        near.character->playerInLevel = true;
        near.character->matchStatus->inbetweenDeath = true;
    });
    Run(0.5);
    far.Do([&] {
        EXPECT_FALSE(IsAliveTarget(far.Sees(near)->Object())) << "dying";
        EXPECT_FALSE(IsAliveInLevel(far.Sees(near)->Object()));
        // The nearer player is passed over while dying, so the one 8 m away is chosen.
        EXPECT_EQ(NearestLivingPlayer({0, 0, 3}, 10), &far.character->Object());
    });
    near.Do([&] { near.character->matchStatus->inbetweenDeath = false; });
    Run(0.5);
    EXPECT_TRUE(far.Do([&] { return IsAliveInLevel(far.Sees(near)->Object()); }));
}

TEST_F(EnemyKitTest, AloneTheAgentMovesTheBodyWithoutANetworkTransform) {
    stalkerGoal = {0, 0, -4};
    const Player alone =
        PlayAlone([] { Service<NetworkTemplates>().Add({std::string(kStalker), WireStalker}); });
    alone.Do([] { BakeLab(kSpawn); });
    const NetworkId id = Spawn(alone);
    RunFrames(2);
    // The template adds a network transform, yet playing alone it is gone after two frames, so the
    // agent has to move the body itself.
    EXPECT_FALSE(alone.Do([&] { return Stalker(alone, id)->Object().Get<NetworkTransform>() != nullptr; }));
    Run(4);
    const Vec3 at = alone.Do([&] { return Stalker(alone, id)->Object().Position(); });
    EXPECT_LT(Length(Horizontal(at - stalkerGoal)), 0.6f);
}

TEST_F(EnemyKitTest, AFlashFromTheHolderShowsEverywhereAndElsewhereOnlyThereAndLeavesTheColoursAsTheyWere) {
    const Player holder = Join();
    const Player other = Join();
    const NetworkId id = Spawn(holder);
    Run(0.5);
    EXPECT_EQ(Redness(other, id), 0);
    const auto flashing = [&](const Player& player) {
        return player.Do([&] { return Stalker(player, id)->damageFlash->IsFlashing(); });
    };

    other.Do([&] { Stalker(other, id)->damageFlash->Flash(); });
    RunFrames(3);
    EXPECT_TRUE(flashing(other));
    EXPECT_FALSE(flashing(holder));
    EXPECT_GT(Redness(other, id), 0.9f);
    EXPECT_EQ(Redness(holder, id), 0);
    Run(0.4);
    EXPECT_FALSE(flashing(other));
    EXPECT_EQ(Redness(other, id), 0);

    holder.Do([&] { Stalker(holder, id)->damageFlash->Flash(); });
    RunFrames(3);
    EXPECT_TRUE(flashing(holder));
    EXPECT_TRUE(flashing(other));
    // The three frames and 0.3 s together fall short of the 0.4 s a flash lasts; the further 0.1 s
    // takes it past the end.
    Run(0.3);
    EXPECT_TRUE(flashing(holder)) << "a flash lasts 0.4 s";
    EXPECT_GT(Redness(holder, id), 0);
    Run(0.1);
    EXPECT_FALSE(flashing(holder));
    EXPECT_EQ(Redness(holder, id), 0);
}

} // namespace

} // namespace drennholt
