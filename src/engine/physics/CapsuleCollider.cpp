/*
 * Scales a capsule into the world, its radius by the scale across the axis and its height by the
 * scale along it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

void CapsuleCollider::Resize(float newRadius, float newHeight, Vec3 newCenter) {
    radius = newRadius;
    height = newHeight;
    center = newCenter;
    Reshape();
}

Shape CapsuleCollider::WorldShape() const {
    const Vec3 scale = ShapeScale();
    // For an upright axis, a scale of (2, 5, 3) leaves (2, 0, 3) here, so the radius is tripled.
    const Vec3 across = scale * (1.0f - glm::abs(axis));
    const bool evenlyScaled = scale == Vec3(scale.x);
    const float radiusScale = evenlyScaled ? scale.x : std::max({across.x, across.y, across.z});
    return Capsule::Around(Object().ToWorld(center), Object().Rotation() * axis, radius * radiusScale,
                           height * Length(axis * scale));
}

} // namespace drennholt
