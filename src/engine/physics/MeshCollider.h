#pragma once

#include "engine/physics/Collider.h"

namespace drennholt {

/// Characters and bodies are stopped by both sides of its triangles; rays hit only their fronts. On a rigid
/// body in free motion it bumps as its convex hull.
class MeshCollider final : public Collider {
public:
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : mesh(std::move(mesh)) {}

    Shape WorldShape() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh;
};

} // namespace drennholt
