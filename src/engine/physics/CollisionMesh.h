#pragma once

#include "engine/physics/Convex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace drennholt {

/// Triangles to collide with, indexed for searching. It never changes, so it may be made on a worker thread
/// and shared between colliders and devices. Front faces are those for which cross(b - a, c - a) points out.
class CollisionMesh {
public:
    using Visit = std::function<void(const Triangle&)>;

    /// Three indices a triangle. Throws `std::invalid_argument` for no triangles or an index out of range.
    CollisionMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();

    std::span<const Vec3> Vertices() const { return vertices; }
    const Bounds& LocalBounds() const { return bounds; }

    // Both also visit some triangles that only come close.
    void VisitWithin(const Bounds& region, const Visit& visit) const;
    void VisitAlong(Vec3 from, Vec3 to, const Visit& visit) const;

    btBvhTriangleMeshShape& BulletShape() const { return *tree; }

private:
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

} // namespace drennholt
