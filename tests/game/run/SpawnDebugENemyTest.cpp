/*
 * Checks the debug spawner in a session of two: the peer that spawns it also brings its enemy into
 * the world, and the other peer merely receives the result. `Spawn` sets the spawner up through
 * the callback given to the runner and returns its network id, by which `Spawner` finds the same
 * object on either peer. The two tests cover a loaded spawner, with and without a marker, and one
 * that has no template.
 */
#include "game/run/SpawnDebugENemy.h"

#include "content/enemies/EnemyTemplates.h"
#include "game/enemies/HoundAI.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

namespace drennholt {

namespace {

/// On the lab's floor, apart from where everyone begins.
constexpr Vec3 kSpawnerAt{-4, 0, -4};
// Differs from the spawner in both place and facing, so an enemy that ignored the marker would
// fail on position and on angle.
constexpr Vec3 kMarkerAt{4, 0, 3};

// The helpers are static and take the player whose peer they work on, so a test chooses who holds
// the spawner.
class SpawnDebugENemyTest : public GameplayTest {
protected:
    /// The testers' spawner, spawned by `holder` at `kSpawnerAt` facing east, loaded with `enemy`; with a
    /// marker facing west at `kMarkerAt` to spawn at, when asked.
    static NetworkId Spawn(const Player& holder, std::string_view enemy, bool atMarker) {
        return holder.Do([&] {
            const NetworkTemplates& templates = Service<NetworkTemplates>();
            const Template* spawner = templates.Find(NetworkTemplates::KindOf(kDebugSpawnerTemplate));
            // An empty name yields a null template without any lookup, which is how a spawner with
            // nothing to spawn is made.
            const Template* prefab =
                enemy.empty() ? nullptr : templates.Find(NetworkTemplates::KindOf(enemy));
            Ref<SceneObject> marker;
            // The marker is an ordinary object created in the holder's world alone. Unless asked
            // for, the reference stays null and the spawner uses its own position.
            if (atMarker) {
                marker = World().Create("Marker");
                marker->SetPosition(kMarkerAt);
                marker->SetRotation(Euler(0, -90, 0));
            }
            return NetworkRunner::instance()
                ->Spawn(*spawner, kSpawnerAt, Euler(0, 90, 0), kNoPlayer,
                        [&](NetworkObject& object) {
                            auto& spawn = *object.Object().Get<SpawnDebugENemy>();
                            spawn.prefabToSpawn = prefab;
                            spawn.overrideSpawnPoint = marker;
                        })
                ->Id();
        });
    }
    static Ref<SpawnDebugENemy> Spawner(const Player& player, NetworkId id) {
        return player.peer.Find<SpawnDebugENemy>(id);
    }
};

TEST_F(SpawnDebugENemyTest, SpawnsItsEnemyWhereItStandsOrAtTheMarkerHeldByItsHolder) {
    const Player host = JoinGame();
    const Player guest = JoinGame();
    struct Case {
        bool atMarker;
        Vec3 feet;
        float yaw;
    };
    for (const Case& each : {Case{false, kSpawnerAt, 90}, Case{true, kMarkerAt, -90}}) {
        const NetworkId spawner = Spawn(guest, "HoundAI", each.atMarker);
        // No `Run` comes after `Spawn`, so the enemy is expected to exist as soon as the spawner
        // does.
        const Ref<NetworkObject> hound = guest.Do([&] { return Spawner(guest, spawner)->Spawned(); });
        ASSERT_TRUE(hound) << each.atMarker;
        // The id is what both peers share. It also keeps the second case from finding the first
        // case's enemy, which is still there.
        const NetworkId id = guest.Do([&] { return hound->Id(); });
        guest.Do([&] {
            EXPECT_TRUE(hound->HasStateAuthority());
            EXPECT_EQ(hound->InputAuthority(), kNoPlayer);
            EXPECT_NEAR(Distance(Horizontal(hound->Object().Position()), Horizontal(each.feet)), 0, 0.01f);
            // Compares directions instead of yaw numbers, so equal facings written as -90 and 270
            // would agree.
            EXPECT_NEAR(Angle(hound->Object().Forward(), Euler(0, each.yaw, 0) * kForward), 0, 0.5f);
        });
        // The other peer has the enemy where its holder put it, and spawns nothing of its own.
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(host.peer.Find<HoundAI>(id)); }));
        Run(0.2);
        host.Do([&] {
            // The guest's own copy was held to 0.01, but the copy that came over the line is
            // allowed 0.05.
            EXPECT_NEAR(
                Distance(Horizontal(host.peer.Find<HoundAI>(id)->Object().Position()), Horizontal(each.feet)),
                0, 0.05f);
            EXPECT_FALSE(Spawner(host, spawner)->Spawned());
        });
    }
}

TEST_F(SpawnDebugENemyTest, WithoutATemplateItSaysSoAndSpawnsNothing) {
    const Player host = JoinGame();
    const Player guest = JoinGame();
    // Counted before the spawner exists, so the final count may be higher by one, the spawner
    // itself, and by no enemy.
    const std::size_t before = host.Do([] { return World().FindAll<NetworkObject>().size(); });
    const NetworkId spawner = Spawn(host, "", false);
    Run(0.2);
    EXPECT_TRUE(host.peer.TakeError(fmt::format(
        "{}: No prefab assigned to spawn!", host.Do([&] { return Spawner(host, spawner)->Object().name; }))));
    // Only its holder speaks; the guest has the spawner, and says nothing.
    EXPECT_TRUE(Spawner(guest, spawner));
    EXPECT_FALSE(guest.peer.Logged(LogLevel::Error, "No prefab assigned"));
    EXPECT_EQ(host.Do([] { return World().FindAll<NetworkObject>().size(); }), before + 1);
}

} // namespace

} // namespace drennholt
