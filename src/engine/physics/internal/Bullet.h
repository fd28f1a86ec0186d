#pragma once

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Shape.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace drennholt {

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform({rotation.x, rotation.y, rotation.z, rotation.w}, ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

/// What an entry of the broad phase is there for.
enum BroadPhaseGroup {
    /// A rigid body in free motion.
    kDynamicGroup = 1,
    /// A collider that such bodies bump into.
    kObstacleGroup = 2,
    /// A collider that only queries and triggers need to find.
    kQueryOnlyGroup = 4,
};

/// Bullet moves convex shapes only, so a mesh on a body in free motion becomes its hull.
enum class MeshAs { Triangles, Hull };

/// A mesh shape points into the `CollisionMesh`, which must outlive it.
std::unique_ptr<btCollisionShape> MakeBulletShape(const Shape& shape, MeshAs meshAs);
/// Where the Bullet shape has to be to match.
btTransform BulletPoseOf(const Shape& shape);
/// While these stay the same, so does the Bullet shape.
Vec3 DimensionsOf(const Shape& shape);

void ApplyMaterial(btCollisionObject& object, const PhysicsMaterial& material);

} // namespace drennholt
