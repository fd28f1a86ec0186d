#include "engine/physics/internal/ColliderProxy.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

/// A smaller change of size is the rounding of a pose.
constexpr float kLeastResize = 0.001f;

} // namespace

ColliderProxy::ColliderProxy(PhysicsWorld& world, Collider& collider) : collider(collider), world(world) {
    // Asleep, it costs Bullet nothing until something runs into it.
    object.setActivationState(ISLAND_SLEEPING);
    object.setUserPointer(this);
    collider.Object().moved.Connect(this, &ColliderProxy::MarkMoved);
    MarkMoved();
}

ColliderProxy::~ColliderProxy() {
    WakeNeighbours();
    Leave();
}

void ColliderProxy::MarkReshaped() {
    reshaped = true;
    MarkMoved();
}

void ColliderProxy::MarkMoved() {
    if (!std::exchange(stale, true))
        world.NoteStale(*this);
}

void ColliderProxy::CatchUp() {
    stale = false;
    WakeNeighbours();
    shape = collider.WorldShape();
    bounds = BoundsOf(shape);
    object.setWorldTransform(BulletPoseOf(shape));

    if (std::exchange(reshaped, false) || Distance(dimensions, DimensionsOf(shape)) > kLeastResize) {
        Leave();
        Enter();
    } else {
        world.Move(object);
    }
    WakeNeighbours();
    if (!collider.IsScenery())
        world.triggers.NoteChanged(*this);
}

void ColliderProxy::Enter() {
    dimensions = DimensionsOf(shape);
    bulletShape = MakeBulletShape(shape, MeshAs::Triangles);
    object.setCollisionShape(bulletShape.get());
    ApplyMaterial(object, collider.GetMaterial());

    // A body in free motion does its own bumping, with all its colliders as one.
    obstacle = !collider.IsTrigger() && !(collider.Body() && collider.Body()->IsFree());
    world.Enter(object, obstacle ? kObstacleGroup : kQueryOnlyGroup, obstacle ? kDynamicGroup : 0);
}

void ColliderProxy::Leave() {
    world.Leave(object);
}

void ColliderProxy::WakeNeighbours() {
    if (obstacle)
        world.WakeBodiesWithin(bounds, &collider);
}

} // namespace drennholt
