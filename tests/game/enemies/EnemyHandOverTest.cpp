#include "EnemyLab.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BacteriaAI.h"
#include "game/enemies/BoneThiefAI.h"
#include "game/enemies/CeilingEnemyNode.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/enemies/DeathMothAI.h"
#include "game/enemies/GooTrigger.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/PartyBalloon.h"
#include "game/enemies/PartygoerAI.h"
#include "game/enemies/SCPAI.h"
#include "game/enemies/ScratcherAI.h"
#include "game/enemies/SkinStealerAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"

#include <cmath>

namespace drennholt {

namespace {

/// The lab's four corners, as a level's waypoints.
constexpr std::array<Vec3, 4> kWaypoints{{{-4, 0, -3}, {4, 0, -3}, {4, 0, 3}, {-4, 0, 3}}};
/// In the sales room, behind the lab's east wall, out of every kind's sight.
constexpr Vec3 kHolderSpot{12, 0, -4};
constexpr Vec3 kWatcherSpot{12, 0, -2};
/// Under the lab's ceiling, over open floor, for the ceiling hider; and where one stands in its reach.
constexpr Vec3 kHidePoint{3, 4.9f, -3.2f};
constexpr Vec3 kUnderHidePoint{3.9f, 0, -3.2f};

/// The holder, the one it hunts, who inherits it when the holder leaves, and one more who looks on.
struct Trio {
    Player holder;
    Player prey;
    Player watcher;
};

class EnemyHandOverTest;

/// One kind of enemy that hunts, as the table knows it. A kind added to the game is one more row.
struct Hunter {
    /// Its template.
    std::string_view name;
    Vec3 spawn;
    /// Before it is spawned: where the prey stands, and what the kind needs of the lab and of the players.
    std::function<void(EnemyHandOverTest&, const Trio&)> stage;
    /// Once it is spawned, until it is after the prey, as a player would set it on.
    std::function<void(EnemyHandOverTest&, const Trio&, NetworkId)> provoke = {};
    /// On its holder: in a chase.
    std::function<bool(const Enemy&)> chasing;
    /// A strike or a meal that its holder began, as its networked state carries it; false for a kind that
    /// has none but its collider.
    std::function<bool(const Enemy&)> inheritedStrike = [](const Enemy&) { return false; };
    /// What hurts on touch, as a peer has it.
    std::function<bool(const Enemy&)> striking = [](const Enemy& enemy) {
        return enemy.IsAttackColliderActive();
    };
    /// Just before its holder leaves, and just after: what the players do, such as look away and back.
    std::function<void(EnemyHandOverTest&, const Trio&)> beforeHandOver = {};
    std::function<void(EnemyHandOverTest&, const Trio&)> afterHandOver = {};
    /// On the new holder: it has gone on after the prey, who has lost `hurt` health since the hand-over.
    std::function<bool(const Enemy&, float hurt)> huntsOn = [](const Enemy&, float hurt) { return hurt > 0; };
    /// Whether its chase is already its strike, as when its touch is out while it runs.
    bool chaseIsStrike = false;
};

class EnemyHandOverTest : public GameplayTest {
public:
    using GameplayTest::Place;
    using RoomTest::Run;
    using RoomTest::RunUntil;

    Player Join() {
        const Player player = JoinGame();
        player.Do([] { LayLab({0, 0, 2}, kWaypoints); });
        return player;
    }
    /// Yaw from `from` to `to`.
    static float Toward(Vec3 from, Vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }
    static NetworkId Spawn(const Player& holder, std::string_view name, Vec3 at) {
        return holder.Do([&] {
            const Template* kind = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
            return NetworkRunner::instance()->Spawn(*kind, at)->Id();
        });
    }
    static Ref<Enemy> Of(const Player& player, NetworkId id) { return player.peer.Find<Enemy>(id); }
    template <class Kind>
    static Ref<Kind> As(const Player& player, NetworkId id) {
        return player.peer.Find<Kind>(id);
    }
    static Vec3 Where(const Player& player, NetworkId id) {
        return player.Do([&] { return Of(player, id)->Object().Position(); });
    }
    static float Health(const Player& player) {
        return player.Do([&] { return player.character->statusManager->Health.Get(); });
    }
    static void InLevel(const Player& player) {
        player.Do([&] { player.character->playerInLevel = true; });
    }
    template <class Check>
    bool Holds(const Player& seer, NetworkId id, Check check) {
        return seer.Do([&] { return check(*Of(seer, id)); });
    }

    // The kinds' own stagings.

    /// Walks into its first balloon, which sets it on them.
    void PopABalloon(const Player& player) {
        ASSERT_TRUE(
            RunUntil([&] { return player.Do([] { return World().Find<PartyBalloon>() != nullptr; }); }, 12));
        const Vec3 at = player.Do([] { return World().Find<PartyBalloon>()->Object().Position(); });
        Place(player, at);
    }
    /// Waits until it lies hidden in its goo, then steps onto the blob furthest from it.
    void StepOnGoo(const Player& holder, const Player& player, NetworkId id) {
        ASSERT_TRUE(
            RunUntil([&] { return holder.Do([&] { return As<BacteriaAI>(holder, id)->IsHidden(); }); }, 20));
        const Vec3 body = Where(player, id);
        std::vector<Vec3> goo = player.Do([] {
            std::vector<Vec3> at;
            for (const GooTrigger* blob : World().FindAll<GooTrigger>())
                at.push_back(blob->Object().Position());
            return at;
        });
        ASSERT_FALSE(goo.empty());
        std::ranges::sort(goo, std::greater{}, [&](Vec3 at) { return Distance(at, body); });
        Place(player, goo.front());
    }
    /// Waits until it clings to its hide point, walks under it, and once it has dropped, steps back out of
    /// its reach and into its sight.
    void DrawItDown(const Player& holder, const Player& player, NetworkId id) {
        const auto state = [&] {
            return holder.Do([&] { return As<CeilingHiderAI>(holder, id)->CurrentState(); });
        };
        ASSERT_TRUE(RunUntil([&] { return state() == CeilingHiderAI::State::Hidden; }, 8));
        Place(player, kUnderHidePoint);
        ASSERT_TRUE(RunUntil([&] { return state() != CeilingHiderAI::State::Hidden; }, 2));
        Place(player, kUnderHidePoint + Vec3(0, 0, 5), 180);
    }
    /// Wakes it where it rests, with a blow from the prey's hand.
    void StrikeAwake(const Player& striker, NetworkId id) {
        ASSERT_TRUE(RunUntil(
            [&] { return As<DeathMothAI>(striker, id)->currentState == DeathMothAI::State::Resting; }, 8));
        const Vec3 anchor = striker.Do([&] { return As<DeathMothAI>(striker, id)->RestAnchor.Get(); });
        Place(striker, {anchor.x, 0, anchor.z - 2.5f}, 0);
        striker.Do(
            [&] { As<DeathMothAI>(striker, id)->TakeDamage(1, &striker.character->Object(), {}, kForward); });
    }
};

const std::vector<Hunter>& Hunters() {
    using T = EnemyHandOverTest;
    static const std::vector<Hunter> hunters{
        {
            .name = "HoundAI",
            .spawn = {-4, 0, -4},
            // Into its territory, beside its home: it barks, then runs at them.
            .stage = [](T& test, const Trio& trio) { test.Place(trio.prey, {-1, 0, -2}); },
            .chasing =
                [](const Enemy& hound) {
                    return static_cast<const HoundAI&>(hound).currentState == HoundAI::State::Chase;
                },
            .inheritedStrike =
                [](const Enemy& hound) {
                    return static_cast<const HoundAI&>(hound).attackCoroutineRunning.Get();
                },
        },
        {
            .name = "ScratcherAI",
            .spawn = {1, 0, -4},
            // Up the lab in its sight; it counts only players in the level.
            .stage =
                [](T& test, const Trio& trio) {
                    T::InLevel(trio.prey);
                    test.Place(trio.prey, {1, 0, 5}, 180);
                },
            .chasing =
                [](const Enemy& scratcher) {
                    return static_cast<const ScratcherAI&>(scratcher).currentState ==
                           ScratcherAI::State::Pursue;
                },
        },
        {
            .name = "BoneThiefAI",
            .spawn = {0, 0, 4},
            .stage = [](T& test, const Trio& trio) { test.Place(trio.prey, {0, 0, 0}); },
            .chasing =
                [](const Enemy& thief) {
                    return static_cast<const BoneThiefAI&>(thief).currentState == BoneThiefAI::State::Chasing;
                },
            .inheritedStrike =
                [](const Enemy& thief) {
                    const auto& bones = static_cast<const BoneThiefAI&>(thief);
                    return bones.IsAttackCoroutineRunning || bones.currentState == BoneThiefAI::State::Eating;
                },
        },
        {
            .name = "PartygoerAI",
            .spawn = {0, 0, 4},
            .stage = [](T& test, const Trio& trio) { test.Place(trio.prey, {0, 0, 0}); },
            // It follows them, leaving a balloon; popping it sets it on them.
            .provoke = [](T& test, const Trio& trio, NetworkId) { test.PopABalloon(trio.prey); },
            .chasing =
                [](const Enemy& partygoer) {
                    return static_cast<const PartygoerAI&>(partygoer).CurrentState() ==
                           PartygoerAI::State::Chase;
                },
            .inheritedStrike =
                [](const Enemy& partygoer) {
                    return static_cast<const PartygoerAI&>(partygoer).networkedIsAttackCoroutineRunning.Get();
                },
            // Knowing nobody, it starts over: it greets whom it sees, and follows them again.
            .huntsOn =
                [](const Enemy& partygoer, float) {
                    return static_cast<const PartygoerAI&>(partygoer).CurrentState() ==
                           PartygoerAI::State::Follow;
                },
        },
        {
            .name = "DeathMothAI",
            .spawn = {0, 0, 4},
            .stage =
                [](T&, const Trio& trio) {
                    for (const Player* player : {&trio.holder, &trio.prey, &trio.watcher})
                        player->Do([] { AddWaypoint({0, 0, 6}); });
                    T::InLevel(trio.prey);
                },
            .provoke = [](T& test, const Trio& trio, NetworkId id) { test.StrikeAwake(trio.prey, id); },
            .chasing =
                [](const Enemy& moth) {
                    return static_cast<const DeathMothAI&>(moth).currentState == DeathMothAI::State::Chase;
                },
            .inheritedStrike =
                [](const Enemy& moth) {
                    return static_cast<const DeathMothAI&>(moth).currentState == DeathMothAI::State::Attack;
                },
            // Whom it chased was its old holder's to know: it flies back to its own spot and rests, until it
            // is woken again.
            .huntsOn =
                [](const Enemy& moth, float) {
                    const auto& resting = static_cast<const DeathMothAI&>(moth);
                    return resting.currentState == DeathMothAI::State::Resting && resting.IsAttached() &&
                           Distance(resting.Object().Position(), resting.RestAnchor.Get()) < 0.05f;
                },
        },
        {
            .name = "SCPAI",
            .spawn = {-4, 0, -3.5f},
            // The watcher looks its way through the wall, which sets it loose on the nearest living player,
            // who stands in the lab with their back to it.
            .stage =
                [](T& test, const Trio& trio) {
                    test.Place(trio.prey, {3, 0, 3}, T::Toward({3, 0, 3}, {-4, 0, -3.5f}) + 180);
                },
            .provoke =
                [](T& test, const Trio& trio, NetworkId) {
                    test.Place(trio.watcher, kWatcherSpot, T::Toward(kWatcherSpot, {-4, 0, -3.5f}));
                },
            .chasing = [](const Enemy& statue) { return static_cast<const SCPAI&>(statue).IsChasing(); },
            // A blocked look counts until it is seen, so its holder chases on; the heir waits for the next.
            .beforeHandOver =
                [](T& test, const Trio& trio) {
                    test.Place(trio.watcher, kWatcherSpot, T::Toward(kWatcherSpot, {-4, 0, -3.5f}) + 180);
                },
            .afterHandOver =
                [](T& test, const Trio& trio) {
                    test.Place(trio.watcher, kWatcherSpot, T::Toward(kWatcherSpot, {-4, 0, -3.5f}));
                },
            .chaseIsStrike = true,
        },
        {
            .name = "SmilerAI",
            .spawn = {0, 0, 2},
            // The prey is the only one living, so the only one it can haunt.
            .stage =
                [](T& test, const Trio& trio) {
                    for (const Player* player : {&trio.holder, &trio.watcher})
                        player->Do([&] { player->character->matchStatus->playerDead = true; });
                    test.Place(trio.prey, {0, 0, 0}, 180);
                },
            // It chases at the first look.
            .provoke =
                [](T& test, const Trio& trio, NetworkId id) {
                    trio.holder.Do([&] {
                        SmilerAI& smiler = *T::As<SmilerAI>(trio.holder, id);
                        smiler.minSeenBeforeChase = smiler.maxSeenBeforeChase = 1;
                        smiler.seenChaseChancePercent = 100;
                    });
                    const auto state = [&] { return T::As<SmilerAI>(trio.holder, id)->CurrentState.Get(); };
                    ASSERT_TRUE(test.RunUntil([&] { return state() == SmilerAI::SmilerState::Staring; }, 5));
                    // Where it stands reaches the prey's peer a little later.
                    ASSERT_TRUE(
                        test.RunUntil([&] { return T::As<SmilerAI>(trio.prey, id)->LocalVisible(); }, 1));
                    test.Run(0.3);
                    const Vec3 toward = T::Where(trio.prey, id) - trio.prey.Feet();
                    test.Place(trio.prey, trio.prey.Feet(), glm::degrees(std::atan2(toward.x, toward.z)));
                },
            .chasing =
                [](const Enemy& smiler) {
                    return static_cast<const SmilerAI&>(smiler).CurrentState ==
                           SmilerAI::SmilerState::Chasing;
                },
            // Its chase is its strike: its touch kills while it runs.
            .striking =
                [](const Enemy& smiler) {
                    return static_cast<const SmilerAI&>(smiler).killCollider->IsEnabled();
                },
            // Its back to it, so that the chase does not end at once.
            .beforeHandOver = [](T& test, const Trio& trio) { test.Place(trio.prey, {0, 0, 0}, 180); },
            // Whom it haunts is the heir's own choice again: a moment hidden, then it stares at its player.
            .huntsOn =
                [](const Enemy& smiler, float) {
                    return static_cast<const SmilerAI&>(smiler).CurrentState ==
                           SmilerAI::SmilerState::Staring;
                },
            .chaseIsStrike = true,
        },
        {
            .name = "SkinStealerAI",
            .spawn = {0, 0, 4},
            // The nearest employee to where it comes is its quarry; with their back to it, nothing turns it.
            .stage =
                [](T& test, const Trio& trio) {
                    test.Place(trio.prey, {-3, 0, -3}, T::Toward({-3, 0, -3}, {0, 0, 4}) + 180);
                },
            .chasing =
                [](const Enemy& stealer) {
                    return static_cast<const SkinStealerAI&>(stealer).currentState ==
                           SkinStealerAI::State::Chasing;
                },
        },
        {
            .name = "CeilingHiderAI",
            .spawn = {-4, 0, -4},
            .stage =
                [](T&, const Trio& trio) {
                    for (const Player* player : {&trio.holder, &trio.prey, &trio.watcher})
                        player->Do([] {
                            SceneObject& point = World().Create("Hide", kHidePoint);
                            point.SetTag(std::string(CeilingHiderAI::kHideTag));
                            point.Add<CeilingEnemyNode>();
                        });
                },
            .provoke = [](T& test, const Trio& trio,
                          NetworkId id) { test.DrawItDown(trio.holder, trio.prey, id); },
            .chasing =
                [](const Enemy& hider) {
                    return static_cast<const CeilingHiderAI&>(hider).CurrentState() ==
                           CeilingHiderAI::State::Chase;
                },
            .inheritedStrike =
                [](const Enemy& hider) {
                    return static_cast<const CeilingHiderAI&>(hider).IsAttackCoroutineRunning.Get();
                },
        },
        {
            .name = "BacteriaAI",
            .spawn = {-4, 0, -3},
            .stage = [](T& test, const Trio& trio) { test.Place(trio.prey, {4, 0, 3}); },
            .provoke = [](T& test, const Trio& trio,
                          NetworkId id) { test.StepOnGoo(trio.holder, trio.prey, id); },
            .chasing =
                [](const Enemy& bacteria) {
                    return static_cast<const BacteriaAI&>(bacteria).CurrentState() ==
                           BacteriaAI::State::Chase;
                },
            .inheritedStrike =
                [](const Enemy& bacteria) {
                    return static_cast<const BacteriaAI&>(bacteria).IsAttackCoroutineRunning.Get();
                },
            // Whom it chased was its old holder's to know: it goes back to its goo, or strikes again.
            .huntsOn =
                [](const Enemy& bacteria, float hurt) {
                    return hurt > 0 || static_cast<const BacteriaAI&>(bacteria).IsHidden();
                },
        },
    };
    return hunters;
}

// Each kind that moves, left by its holder mid-chase and mid-strike. The holder and the watcher stand out of
// sight; the prey inherits it, as the player longest in the room.
TEST_F(EnemyHandOverTest, ItsHolderLeavesMidChaseOrMidStrikeAndTheHeirDropsTheStrikeAndHuntsOn) {
    for (const Hunter& kind : Hunters())
        for (const bool midStrike : {false, true}) {
            if (midStrike && kind.chaseIsStrike)
                continue;
            SCOPED_TRACE(fmt::format("{} mid-{}", kind.name, midStrike ? "strike" : "chase"));
            const Trio trio{Join(), Join(), Join()};
            Place(trio.holder, kHolderSpot, 90);
            Place(trio.watcher, kWatcherSpot, 90);
            kind.stage(*this, trio);
            const NetworkId id = Spawn(trio.holder, kind.name, kind.spawn);
            Run(0.3);
            if (kind.provoke)
                kind.provoke(*this, trio, id);
            if (midStrike)
                ASSERT_TRUE(RunUntil([&] { return Holds(trio.prey, id, kind.striking); }, 10));
            else
                ASSERT_TRUE(RunUntil([&] { return Holds(trio.holder, id, kind.chasing); }, 10));

            if (kind.beforeHandOver)
                kind.beforeHandOver(*this, trio);
            Quit(trio.holder.peer);
            ASSERT_TRUE(RunUntil([&] { return Of(trio.prey, id)->HasStateAuthority(); }, 3));
            RunFrames(2);
            for (const Player* seer : {&trio.prey, &trio.watcher})
                EXPECT_FALSE(Holds(*seer, id, kind.striking))
                    << "as seen from " << (seer == &trio.prey ? "the heir" : "the watcher");
            // Its own next strike may come at once, but one that it inherited and never began would last.
            EXPECT_TRUE(RunUntil([&] { return !Holds(trio.prey, id, kind.inheritedStrike); }, 2));
            if (kind.afterHandOver)
                kind.afterHandOver(*this, trio);
            const float before = Health(trio.prey);
            EXPECT_TRUE(RunUntil(
                [&] {
                    return Holds(trio.prey, id, [&](const Enemy& enemy) {
                        return kind.huntsOn(enemy, before - Health(trio.prey));
                    });
                },
                10));

            trio.prey.Do([&] { Of(trio.prey, id)->NetObject()->Despawn(); });
            Quit(trio.prey.peer);
            Quit(trio.watcher.peer);
            Run(1);
        }
}

} // namespace

} // namespace drennholt
