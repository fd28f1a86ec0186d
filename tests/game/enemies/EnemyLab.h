#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Device.h"

#include <future>
#include <span>

namespace drennholt {

// The lab set up as a small level for enemies to walk, on the current device.

/// The lab's floor as agents walk it, baked off the device's thread as a level's is, from `seed`.
inline void BakeLab(Vec3 seed) {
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

} // namespace drennholt
