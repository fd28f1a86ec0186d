#include "game/enemies/EnemyLab.h"
#include "game/enemies/SCPAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <cmath>

namespace drennholt {

namespace {

/// It stands in the lab's south-west corner.
constexpr Vec3 kSpawn{-4, 0, -3.5f};
/// Nearest first from where it stands.
constexpr std::array<Vec3, 3> kWaypoints{{{-4, 0, 3}, {4, 0, -3}, {-4, 0, -2}}};
constexpr std::array<Vec3, 3> kNearestFirst{{kWaypoints[2], kWaypoints[0], kWaypoints[1]}};
/// In the sales room, behind the lab's east wall.
constexpr Vec3 kBehindWall{12, 0, -4};
/// In the lab, in plain view of its corner.
constexpr Vec3 kInView{3, 0, 3};

/// The yaw that faces `to` from `from`.
float YawToward(Vec3 from, Vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

/// The real statue, in the lab with three waypoints.
class StatueTest : public GameplayTest {
protected:
    Player Join() {
        const Player player = JoinGame();
        player.Do([] { LayLab(kSpawn, kWaypoints); });
        LookAway(player, kBehindWall);
        return player;
    }
    static NetworkId Spawn(const Player& holder) {
        return holder.Do([] {
            const Template* kind = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf("SCPAI"));
            return NetworkRunner::instance()->Spawn(*kind, kSpawn)->Id();
        });
    }
    static Ref<SCPAI> Statue(const Player& player, NetworkId id) { return player.peer.Find<SCPAI>(id); }
    static Vec3 Where(const Player& player, NetworkId id) {
        return player.Do([&] { return Statue(player, id)->Object().Position(); });
    }
    /// Stands them at `feet`, looking at `sight` (where it stood when spawned), or straight away from it.
    void Face(const Player& player, Vec3 feet, Vec3 sight = kSpawn) {
        Place(player, feet, YawToward(feet, sight));
    }
    void LookAway(const Player& player, Vec3 feet) { Place(player, feet, YawToward(feet, kSpawn) + 180); }
    static bool Dying(const Player& player) {
        return player.Do([&] {
            const PlayerMatchStatus& status = *player.character->matchStatus;
            return status.inbetweenDeath || status.playerDead;
        });
    }
};

TEST_F(StatueTest, UnwatchedItWalksTheWaypointsNearestFirstAndRoundAgain) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    std::vector<Vec3> visited;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vec3 at = holder.Do([&] {
                const SceneObject* waypoint = Statue(holder, id)->CurrentWaypoint();
                return waypoint ? waypoint->Position() : Vec3{};
            });
            if (visited.empty() || visited.back() != at)
                visited.push_back(at);
            return visited.size() == 4;
        },
        20));
    EXPECT_EQ(visited,
              (std::vector<Vec3>{kNearestFirst[0], kNearestFirst[1], kNearestFirst[2], kNearestFirst[0]}));
    EXPECT_TRUE(holder.Do([&] { return Statue(holder, id)->audioSource->IsPlaying(); })) << "grinding along";
}

TEST_F(StatueTest, OneClearLookFreezesItWhateverElseTheOthersSeeAndItIsHeardToStopEverywhere) {
    const Player blocked = Join();
    const Player clear = Join();
    const NetworkId id = Spawn(blocked);
    Run(1);
    EXPECT_TRUE(clear.Do([&] { return Statue(clear, id)->audioSource->IsPlaying(); }));

    // The first in the list faces it through the wall; the second sees it.
    Face(blocked, kBehindWall);
    Face(clear, kInView);
    Run(0.5);
    const Vec3 frozen = Where(blocked, id);
    Run(1);
    EXPECT_TRUE(blocked.Do([&] { return Statue(blocked, id)->IsPlayerInSight(); }));
    EXPECT_FALSE(blocked.Do([&] { return Statue(blocked, id)->IsChasing(); }));
    EXPECT_LT(Length(Where(blocked, id) - frozen), 0.01f);
    for (const Player* seer : {&blocked, &clear}) {
        EXPECT_FALSE(seer->Do([&] { return Statue(*seer, id)->audioSource->IsPlaying(); }));
        EXPECT_FALSE(seer->Do([&] { return Statue(*seer, id)->IsAttackColliderActive(); }));
    }
}

TEST_F(StatueTest, ABlockedLookSetsItOnTheNearestLivingPlayerWhomItsTouchKillsAndBeingSeenPutsItAway) {
    const Player watcher = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(watcher);
    Run(0.5);
    // The victim looks away; only the one behind the wall faces it.
    LookAway(victim, kInView);
    Face(watcher, kBehindWall);
    ASSERT_TRUE(RunUntil([&] { return watcher.Do([&] { return Statue(watcher, id)->IsChasing(); }); }, 1));
    RunFrames(3);
    for (const Player* seer : {&watcher, &victim})
        EXPECT_TRUE(seer->Do([&] { return Statue(*seer, id)->IsAttackColliderActive(); }));
    EXPECT_EQ(watcher.Do([&] { return Statue(watcher, id)->CurrentDestination.Get(); }), Vec3{});
    EXPECT_TRUE(RunUntil([&] { return Dying(victim); }, 5));

    // Turned to face it in plain view, the watcher stops it, and its touch goes with it.
    Face(watcher, {5, 0, -4}, Where(watcher, id));
    Run(0.5);
    EXPECT_TRUE(watcher.Do([&] { return Statue(watcher, id)->IsPlayerInSight(); }));
    for (const Player* seer : {&watcher, &victim})
        EXPECT_FALSE(seer->Do([&] { return Statue(*seer, id)->IsAttackColliderActive(); }));
}

TEST_F(StatueTest, ADyingPlayerNeitherStopsItNorDrawsIt) {
    const Player holder = Join();
    const Player dying = Join();
    const NetworkId id = Spawn(holder);
    Run(0.5);
    dying.Do([&] { dying.character->matchStatus->inbetweenDeath = true; });
    Face(dying, kInView);
    Run(1);
    EXPECT_FALSE(holder.Do([&] { return Statue(holder, id)->IsPlayerInSight(); }));
    // Only they could have been hunted, had anyone looked: nobody did.
    EXPECT_FALSE(holder.Do([&] { return Statue(holder, id)->IsChasing(); }));
    const Vec3 from = Where(holder, id);
    Run(1);
    EXPECT_GT(Length(Where(holder, id) - from), 0.5f) << "it walks on";
}

TEST_F(StatueTest, ANewHolderMidChaseSwitchesItsTouchOffEverywhereAndHuntsOnAtTheNextBlockedLook) {
    const Player watcher = Join();
    const Player other = Join();
    const NetworkId id = Spawn(watcher);
    Run(0.5);
    LookAway(other, kInView);
    Face(watcher, kBehindWall);
    ASSERT_TRUE(
        RunUntil([&] { return Statue(other, id) && Statue(other, id)->IsAttackColliderActive(); }, 2));
    // Nobody looks any more, yet its holder chases on: a blocked look counts until it is seen.
    LookAway(watcher, kBehindWall);
    ASSERT_TRUE(watcher.Do([&] { return Statue(watcher, id)->IsChasing(); }));

    other.Do([&] { Statue(other, id)->NetObject()->RequestStateAuthority(); });
    ASSERT_TRUE(RunUntil([&] { return Statue(other, id)->HasStateAuthority(); }, 2));
    Run(0.3);
    // What it was doing was its old holder's to know: the new one walks its rounds, its touch put away.
    EXPECT_FALSE(other.Do([&] { return Statue(other, id)->IsChasing(); }));
    for (const Player* seer : {&watcher, &other})
        EXPECT_FALSE(seer->Do([&] { return Statue(*seer, id)->IsAttackColliderActive(); }));
    EXPECT_FALSE(Dying(other));

    Face(watcher, kBehindWall);
    EXPECT_TRUE(RunUntil([&] { return other.Do([&] { return Statue(other, id)->IsChasing(); }); }, 1));
    EXPECT_TRUE(RunUntil([&] { return Dying(other); }, 5));
}

} // namespace

} // namespace drennholt
