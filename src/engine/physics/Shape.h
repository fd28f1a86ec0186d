#pragma once

#include "engine/physics/CollisionMesh.h"
#include "engine/physics/Convex.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace drennholt {

struct PlacedMesh {
    std::shared_ptr<const CollisionMesh> mesh;
    Vec3 position{};
    Quat rotation = kNoRotation;
    /// Above 0 on every axis.
    Vec3 scale{1};
};

/// The room that a collider takes up in the world. A plain value: it may go to a worker thread.
/// A mesh is only its surface, so nothing is ever inside one.
using Shape = std::variant<Capsule, Box, PlacedMesh>;

Bounds BoundsOf(const Shape& shape);

/// Visits the convex pieces that reach into `region`, and perhaps a few that only come close.
void VisitPieces(const Shape& shape, const Bounds& region, const std::function<void(const Convex&)>& visit);

/// `point` itself when it is inside.
Vec3 ClosestPoint(const Shape& shape, Vec3 point);

/// Two meshes are compared by their bounds alone.
bool Overlaps(const Shape& first, const Shape& second);

/// Where a moving sphere, or with no radius a point, first touches the shape. None if it starts in it.
std::optional<SweepHit> Cast(const Shape& shape, Vec3 origin, float radius, Vec3 motion);

} // namespace drennholt
