#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Device.h"

#include <future>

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

} // namespace drennholt
