#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Device.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <future>
#include <span>

namespace drennholt {

// The lab set up as a small level for enemies to walk, on the current device.

/// The lab's floor as agents walk it, baked off the device's thread as a level's is. `seed` is a point on it.
inline void BakeLab(Vec3 seed = {0, 0, 2}) {
    const std::vector<Shape> scenery = GatherScenery(*World().FindTagged("SafeArea")->Parent());
    auto bake =
        std::async(std::launch::async, [&] { return NavMesh::Bake(scenery, std::vector<Vec3>{seed}); });
    World().Create("LabSurface").Add<NavSurface>(bake.get());
}

/// A waypoint of the kind the level generator lays.
inline SceneObject& AddWaypoint(Vec3 at) {
    SceneObject& node = World().Create("AINode");
    node.SetTag("AINode");
    node.SetPosition(at);
    return node;
}

/// The floor and the waypoints, laid on the current device as a level's are on every peer.
inline void LayLab(Vec3 seed, std::span<const Vec3> waypoints) {
    BakeLab(seed);
    for (const Vec3 at : waypoints)
        AddWaypoint(at);
}

/// A kind of enemy from its real template, in the lab.
template <class Kind>
class EnemyLabTest : public GameplayTest {
protected:
    /// A few steps down the lab from where everyone begins, in plain sight.
    static constexpr Vec3 kSpawn{0, 0, 4};

    /// Joins with the floor baked.
    Player Join() {
        const Player player = JoinGame();
        player.Do([] { BakeLab(kSpawn); });
        return player;
    }
    /// One held by `holder`, from the template of that name.
    static NetworkId Spawn(const Player& holder, std::string_view name) {
        return holder.Do([&] {
            const Template* kind = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
            return NetworkRunner::instance()->Spawn(*kind, kSpawn)->Id();
        });
    }
    /// As `player` has it.
    static Ref<Kind> Of(const Player& player, NetworkId id) { return player.peer.Find<Kind>(id); }
};

} // namespace drennholt
