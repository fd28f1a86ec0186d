#pragma once

#include "engine/navigation/NavQuery.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <optional>

namespace drennholt {

/// An agent's place on one mesh, and the way from there to its goal. Both ends are dragged along as they
/// move, so a search is needed only now and then. Distances are measured on the level.
class NavRoute {
public:
    /// `start` must be a point of the mesh.
    NavRoute(NavQuery& mesh, Vec3 start);

    /// Once its mesh is gone, nothing else may be called.
    bool HasMesh() const { return static_cast<bool>(mesh); }
    Vec3 Position() const;
    /// Towards the point, sliding along the mesh's edge.
    void MoveTo(Vec3 point);

    /// Leads to the mesh's nearest point to `destination`, or as near to that as it can.
    void Aim(Vec3 destination);
    void Clear();

    bool IsComplete() const { return complete; }
    Vec3 NextCorner() const { return nextCorner; }
    Vec3 End() const;
    float RemainingDistance();

private:
    // Both say whether the route now ends at the goal.
    bool DragEndTo(const NavQuery::Place& goal);
    bool Plan(const NavQuery::Place& goal);

    void LookAhead();

    Ref<NavQuery> mesh;
    dtPathCorridor corridor;
    std::optional<Vec3> plannedGoal;
    bool complete = true;

    Vec3 aimedAt{};
    /// How far the destination can stray from `aimedAt` without making a difference.
    float aimTolerance = 0;

    Vec3 nextCorner{};
    std::optional<float> distanceBeyondCorner;
};

} // namespace drennholt
