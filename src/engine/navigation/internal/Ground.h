#pragma once

#include "engine/navigation/NavMesh.h"

#include <recastnavigation/Recast.h>

#include <memory>

namespace drennholt {

/// Throws when a stage of the bake has failed.
void RequireBaked(bool succeeded, const char* problem);

/// The ground that an agent has room to stand on and can walk to, as a grid of cells.
using Ground = std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)>;

Ground FindGround(std::span<const Shape> scenery, std::span<const Vec3> entrances,
                  const NavMeshSettings& settings);

} // namespace drennholt
