/*
 * Describes a sphere as a capsule whose ends coincide.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

void SphereCollider::Resize(float newRadius, Vec3 newCenter) {
    radius = newRadius;
    center = newCenter;
    Reshape();
}

Shape SphereCollider::WorldShape() const {
    const Vec3 scale = ShapeScale();
    const Vec3 middle = Object().ToWorld(center);
    // With a scale of (1, 3, 2), a radius of 0.5 becomes 1.5.
    return Capsule{middle, middle, radius * std::max({scale.x, scale.y, scale.z})};
}

} // namespace drennholt
