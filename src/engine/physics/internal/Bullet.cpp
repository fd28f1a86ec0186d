/*
 * Splits a shape into a Bullet shape around its own origin and a pose that puts it in place.
 * DimensionsOf gives the measurements that the first depends on, so the three must agree on how
 * each kind is laid out.
 */
#include "engine/physics/internal/Bullet.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace drennholt {

namespace {

/// Bullet's own 4 cm would leave small things hovering.
constexpr float kHullMargin = 0.004f;

std::unique_ptr<btCollisionShape> MakeHull(const PlacedMesh& placed) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale goes into the points themselves, so the hull keeps no tie to the mesh.
    for (const Vec3 vertex : placed.mesh->Vertices())
        hull->addPoint(ToBullet(vertex * placed.scale), false);
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // The points were added without updating the bounds, so this does it once for all. It follows
    // setMargin because the bounds include the margin.
    hull->recalcLocalAabb();
    return hull;
}

} // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const Shape& shape, MeshAs meshAs) {
    if (const auto* capsule = std::get_if<Capsule>(&shape)) {
        // An exact comparison is enough, since a sphere collider writes the same point to both
        // ends.
        if (capsule->a == capsule->b)
            return std::make_unique<btSphereShape>(capsule->radius);
        // Bullet's height runs between the centres of the caps: ends 1.2 apart with radius 0.3
        // stand 1.8 tall.
        return std::make_unique<btCapsuleShape>(capsule->radius, Distance(capsule->a, capsule->b));
    }
    if (const auto* box = std::get_if<Box>(&shape))
        return std::make_unique<btBoxShape>(ToBullet(box->halfSize));

    const auto& placed = std::get<PlacedMesh>(shape);
    if (meshAs == MeshAs::Hull)
        return MakeHull(placed);
    // The triangle tree is shared with the mesh; only the scale belongs to this shape.
    return std::make_unique<btScaledBvhTriangleMeshShape>(&placed.mesh->BulletShape(),
                                                          ToBullet(placed.scale));
}

btTransform BulletPoseOf(const Shape& shape) {
    // Bullet's capsule stands along y about its middle, so up is turned onto the line between the
    // ends.
    if (const auto* capsule = std::get_if<Capsule>(&shape))
        return ToBullet(Lerp(capsule->a, capsule->b, 0.5f), FromToRotation(kUp, capsule->b - capsule->a));
    if (const auto* box = std::get_if<Box>(&shape))
        return ToBullet(box->center, box->rotation);
    const auto& placed = std::get<PlacedMesh>(shape);
    return ToBullet(placed.position, placed.rotation);
}

// Pose is left out, so mere movement does not call for a new shape.
Vec3 DimensionsOf(const Shape& shape) {
    if (const auto* capsule = std::get_if<Capsule>(&shape))
        return {capsule->radius, Distance(capsule->a, capsule->b), 0};
    if (const auto* box = std::get_if<Box>(&shape))
        return box->halfSize;
    return std::get<PlacedMesh>(shape).scale;
}

void ApplyMaterial(btCollisionObject& object, const PhysicsMaterial& material) {
    // Bullet multiplies the two sides' values; with roots, that makes their geometric mean.
    object.setFriction(std::sqrt(material.friction));
    // Bounciness 0.9 against 0.4 gives 0.6, and anything against 0 gives 0.
    object.setRestitution(std::sqrt(material.bounciness));
}

} // namespace drennholt
