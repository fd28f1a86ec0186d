/*
 * Answers nearest-point and path questions on one mesh through Detour. `FindPath` snaps both ends
 * to polygons, trades a goal on another island for the nearest place on the start's own, has
 * Detour pick a corridor of polygons and pulls that tight into corners. The methods are const, yet
 * a path search writes to the node pool inside `search`, so threads must not share an object.
 */
#include "engine/navigation/NavQuery.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>
#include <new>

namespace drennholt {

namespace {

/// A search that runs out of nodes gives a partial path where there is a complete one.
constexpr int kSearchNodes = 16384;
/// Reaches the floor from the middle of somebody who stands on it.
constexpr float kFirstReach = 1.25f;

} // namespace

NavQuery::NavQuery(std::shared_ptr<const NavMesh> navMesh)
    : mesh(std::move(navMesh)), search(std::make_unique<dtNavMeshQuery>()),
      filter(std::make_unique<dtQueryFilter>()) {
    // `search` keeps a bare pointer to the mesh, which `mesh` keeps alive for it.
    if (dtStatusFailed(search->init(&mesh->Detour(), kSearchNodes)))
        throw std::bad_alloc();
}

NavQuery::~NavQuery() = default;

std::optional<Vec3> NavQuery::NearestPoint(Vec3 point, float radius) const {
    const auto place = NearestPlace(point, radius);
    return place ? std::optional(place->point) : std::nullopt;
}

NavPath NavQuery::FindPath(Vec3 from, Vec3 to) const {
    const auto start = NearestPlace(from, kPathEndReach);
    const auto goal = NearestPlace(to, kPathEndReach);
    if (!start || !goal)
        return {};
    const Place end = NearestInReach(start->polygon, *goal);
    const Corridor corridor = FindCorridor(*start, end);
    // A corridor that reaches a substituted goal is still `Partial`, since its end lies on another
    // polygon than the goal's.
    return {corridor.complete && end.polygon == goal->polygon ? NavPath::Status::Complete
                                                              : NavPath::Status::Partial,
            CornersOf(corridor.polygons, start->point, corridor.end)};
}

/// Detour tries every polygon in a box, so the box starts small and grows until its best is surely the best.
std::optional<NavQuery::Place> NavQuery::NearestPlace(Vec3 point, float radius, Islands islands) const {
    const Bounds& bounds = mesh->GetBounds();
    const float outside = Distance(point, glm::clamp(point, bounds.min, bounds.max));
    // Also turns away NaN in either argument.
    if (!std::isfinite(outside) || !(outside <= radius))
        return std::nullopt;

    dtQueryFilter onIslands;
    onIslands.setIncludeFlags(islands);
    // Nothing on the mesh is farther than this, so the loop ends even with an infinite radius.
    // From 3 m outside a mesh with a 50 m diagonal, the reaches are 4.25, 8.5, 17, 34 and 53.
    const float furthest = std::min(radius, outside + Length(bounds.Size()));
    Vec3 reach(std::min(outside + kFirstReach, furthest));
    while (true) {
        Place place;
        search->findNearestPoly(&point.x, &reach.x, &onIslands, &place.polygon, &place.point.x);
        // A box of half-size 1.25 has its corners 2.17 away, so a hit beyond the reach may hide a
        // nearer polygon outside the box. Such a hit has to wait for a larger box.
        if (place.polygon && Distance(point, place.point) <= reach.x)
            return place;
        if (reach.x >= furthest)
            return std::nullopt;
        reach = glm::min(reach * 2.0f, furthest);
    }
}

NavQuery::Place NavQuery::NearestInReach(Polygon start, const Place& goal) const {
    const auto islandOf = [this](Polygon polygon) {
        Islands island = 0;
        mesh->Detour().getPolyFlags(polygon, &island);
        return island;
    };
    if (islandOf(start) == islandOf(goal.polygon))
        return goal;
    return NearestPlace(goal.point, kInfinity, islandOf(start)).value_or(goal);
}

NavQuery::Corridor NavQuery::FindCorridor(const Place& from, const Place& to) const {
    std::array<Polygon, kLongestCorridor> polygons;
    int count = 0;
    search->findPath(from.polygon, to.polygon, &from.point.x, &to.point.x, filter.get(), polygons.data(),
                     &count, kLongestCorridor);
    // A corridor has at least one polygon, so a search that finds nothing stays where it started.
    if (count == 0)
        return {{from.polygon}, from.point, false};

    Corridor corridor{
        {polygons.begin(), polygons.begin() + count}, to.point, polygons[count - 1] == to.polygon};
    // The goal is off the last polygon, so the end is drawn back to that polygon's closest point.
    if (!corridor.complete)
        search->closestPointOnPoly(polygons[count - 1], &to.point.x, &corridor.end.x, nullptr);
    return corridor;
}

std::vector<Vec3> NavQuery::CornersOf(std::span<const Polygon> polygons, Vec3 start, Vec3 end) const {
    std::vector<Vec3> corners(polygons.size() + 2);
    int count = 0;
    search->findStraightPath(&start.x, &end.x, polygons.data(), static_cast<int>(polygons.size()),
                             &corners[0].x, nullptr, nullptr, &count, static_cast<int>(corners.size()));
    corners.resize(count);
    return corners;
}

} // namespace drennholt
