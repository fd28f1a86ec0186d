#pragma once

#include "engine/core/Ref.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavPath.h"

#include <memory>
#include <optional>

class dtNavMeshQuery;
class dtQueryFilter;

namespace drennholt {

/// Searches one mesh, on one thread. The game goes through Navigation.h; a `NavQuery` of one's own is for a
/// mesh that agents are not to know of.
class NavQuery : public Referable {
public:
    /// How far from a mesh the ends of a path may be.
    static constexpr float kPathEndReach = 2;

    explicit NavQuery(std::shared_ptr<const NavMesh> mesh);
    ~NavQuery();

    /// `radius` may be `kInfinity`.
    std::optional<Vec3> NearestPoint(Vec3 point, float radius) const;
    NavPath FindPath(Vec3 from, Vec3 to) const;

private:
    friend class NavRoute;

    static constexpr int kLongestCorridor = 2048;
    using Polygon = unsigned;

    struct Place {
        Polygon polygon = 0;
        Vec3 point{};
    };

    /// The polygons from one place towards another, and how far they get: only a huge search falls short.
    struct Corridor {
        std::vector<Polygon> polygons;
        Vec3 end{};
        bool complete = false;
    };

    /// As flags: which of the mesh's unconnected pieces to search.
    using Islands = unsigned short;
    static constexpr Islands kAllIslands = 0xffff;

    std::optional<Place> NearestPlace(Vec3 point, float radius, Islands islands = kAllIslands) const;
    /// `goal` itself, or the nearest place to it that can be walked to from `start`.
    Place NearestInReach(Polygon start, const Place& goal) const;
    Corridor FindCorridor(const Place& from, const Place& to) const;
    std::vector<Vec3> CornersOf(std::span<const Polygon> polygons, Vec3 start, Vec3 end) const;

    std::shared_ptr<const NavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery> search;
    std::unique_ptr<dtQueryFilter> filter;
};

} // namespace drennholt
