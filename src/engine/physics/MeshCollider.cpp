/*
 * Its shape shares the mesh and reads the object's pose afresh each call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

Shape MeshCollider::WorldShape() const {
    return PlacedMesh{mesh, Object().Position(), Object().Rotation(), ShapeScale()};
}

} // namespace drennholt
