#pragma once

#include "engine/navigation/NavPath.h"

#include <optional>

// Questions about the meshes of the current device's live `NavSurface`s.

namespace drennholt {

std::optional<Vec3> NearestNavPoint(Vec3 point, float radius);

/// Each end must be within 2 m of the same mesh, and counts as its nearest point there.
NavPath FindNavPath(Vec3 from, Vec3 to);

} // namespace drennholt
