#include "EnemyLab.h"
#include "game/enemies/BoneThiefAI.h"
#include "game/enemies/DeathMothAI.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/ScratcherAI.h"

#include <cmath>
#include <limits>

namespace drennholt {

namespace {

/// The lab's four corners, as a level's waypoints.
constexpr std::array<Vec3, 4> kWaypoints{{{-4, 0, -3}, {4, 0, -3}, {4, 0, 3}, {-4, 0, 3}}};
/// In the sales room, out of every kind's sight, so that nothing but the damage happens.
constexpr Vec3 kHidden{12, 0, -4};

/// A damageable kind, as its damage request reaches its holder from another peer.
struct Damageable {
    std::string_view name;
    /// Sends the damage request, as any peer may, with whatever value it likes.
    std::function<void(Enemy&, float damage)> send;
    /// What it has left, health or hits, as its holder has it.
    std::function<float(const Enemy&)> left;
};

const std::vector<Damageable>& Kinds() {
    static const std::vector<Damageable> kinds{
        {"HoundAI",
         [](Enemy& enemy, float damage) { static_cast<HoundAI&>(enemy).RPC_TakeDamage(damage, {}, {}, -1); },
         [](const Enemy& enemy) { return static_cast<const HoundAI&>(enemy).currentHealth.Get(); }},
        {"BoneThiefAI",
         [](Enemy& enemy, float damage) {
             static_cast<BoneThiefAI&>(enemy).RPC_TakeDamage(damage, {}, {}, -1);
         },
         [](const Enemy& enemy) { return static_cast<const BoneThiefAI&>(enemy).currentHealth.Get(); }},
        {"DeathMothAI",
         [](Enemy& enemy, float damage) { static_cast<DeathMothAI&>(enemy).Rpc_TakeDamage(damage, -1); },
         [](const Enemy& enemy) {
             return static_cast<float>(static_cast<const DeathMothAI&>(enemy).HitsRemaining.Get());
         }},
        {"ScratcherAI",
         [](Enemy& enemy, float damage) { static_cast<ScratcherAI&>(enemy).RPC_TakeDamage(damage, -1); },
         [](const Enemy& enemy) {
             return static_cast<float>(static_cast<const ScratcherAI&>(enemy).HitsRemaining.Get());
         }},
    };
    return kinds;
}

bool IsDead(const Enemy& enemy) {
    return dynamic_cast<const IDamageable&>(enemy).IsDead();
}

class WireDamageTest : public GameplayTest {
protected:
    Player Join() {
        const Player player = JoinGame();
        player.Do([] { LayLab({0, 0, 2}, kWaypoints); });
        Place(player, kHidden + Vec3(0, 0, static_cast<float>(++joined)), 90);
        return player;
    }

    int joined = 0;
};

// Any peer may ask for any damage. A hit that is no number is dropped where it is dealt, and a request too
// large for a count of hits reaches the holder and kills, as the largest count would.
TEST_F(WireDamageTest, DamageThatIsNoNumberIsDroppedAndDamageBeyondAnyCountKills) {
    const Player holder = Join();
    const Player sender = Join();
    for (const Damageable& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const NetworkId id = holder.Do([&] {
            const Template* made = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kind.name));
            return NetworkRunner::instance()->Spawn(*made, {0, 0, 4})->Id();
        });
        Run(0.5);
        const auto left = [&] { return holder.Do([&] { return kind.left(*holder.peer.Find<Enemy>(id)); }); };
        const float full = left();
        ASSERT_GT(full, 0);

        // A hit that is no number, as a broken item or trigger would deal it, goes nowhere.
        for (const float nonsense :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
              -std::numeric_limits<float>::infinity()}) {
            sender.Do([&] {
                dynamic_cast<IDamageable&>(*sender.peer.Find<Enemy>(id))
                    .TakeDamage(nonsense, &sender.character->Object(), {}, kForward);
            });
            Run(0.3);
            EXPECT_EQ(left(), full) << nonsense;
            EXPECT_FALSE(holder.Do([&] { return IsDead(*holder.peer.Find<Enemy>(id)); })) << nonsense;
        }
        EXPECT_TRUE(sender.peer.Logged(LogLevel::Warning, "dropped a damage of nan"));

        // Still mortal, and felled by one blow of any size at all.
        sender.Do([&] { kind.send(*sender.peer.Find<Enemy>(id), 1e30f); });
        Run(0.3);
        EXPECT_EQ(left(), 0);
        EXPECT_TRUE(holder.Do([&] { return IsDead(*holder.peer.Find<Enemy>(id)); }));
        holder.Do([&] { holder.peer.Find<Enemy>(id)->NetObject()->Despawn(); });
        Run(0.3);
    }
}

} // namespace

} // namespace drennholt
