/*
 * Turns a box kept in the object's own space into a world-space one; absolute sizes keep a
 * negative size solid.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

void BoxCollider::Resize(Vec3 newSize, Vec3 newCenter) {
    size = newSize;
    center = newCenter;
    Reshape();
}

Shape BoxCollider::WorldShape() const {
    return Box{Object().ToWorld(center), glm::abs(size) * ShapeScale() / 2.0f, Object().Rotation()};
}

} // namespace drennholt
