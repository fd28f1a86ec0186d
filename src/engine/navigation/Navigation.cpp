/*
 * Puts the game's questions to whichever live mesh is nearest.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/internal/NavWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

std::optional<Vec3> NearestNavPoint(Vec3 point, float radius) {
    const auto nearest = Service<NavWorld>().FindNearest(point, radius);
    return nearest ? std::optional(nearest->point) : std::nullopt;
}

NavPath FindNavPath(Vec3 from, Vec3 to) {
    // The start alone picks the mesh. A goal that is near some other mesh only gives an invalid
    // path.
    const auto start = Service<NavWorld>().FindNearest(from, NavQuery::kPathEndReach);
    return start ? start->mesh->FindPath(from, to) : NavPath{};
}

} // namespace drennholt
