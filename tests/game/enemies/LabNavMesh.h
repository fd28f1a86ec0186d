#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSurface.h"
#include "engine/scene/Device.h"

#include <future>

namespace drennholt {

/// The lab's floor as agents walk it, from `seed`, baked off the device's thread as a level's is.
inline void BakeLab(Vec3 seed) {
    const std::vector<Shape> scenery = GatherScenery(*World().FindTagged("SafeArea")->Parent());
    auto bake =
        std::async(std::launch::async, [&] { return NavMesh::Bake(scenery, std::vector<Vec3>{seed}); });
    World().Create("LabSurface").Add<NavSurface>(bake.get());
}

} // namespace drennholt
