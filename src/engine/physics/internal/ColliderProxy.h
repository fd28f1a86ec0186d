#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/internal/Bullet.h"

namespace drennholt {

class PhysicsWorld;

/// A live collider's entry in the world. Changes are only noted, and caught up with when somebody looks.
class ColliderProxy : public Referable {
public:
    ColliderProxy(PhysicsWorld& world, Collider& collider);
    ~ColliderProxy();

    void MarkReshaped();
    void CatchUp();

    // As of the last catching up.
    const Shape& GetShape() const { return shape; }
    const Bounds& GetBounds() const { return bounds; }

    Collider& collider;
    /// Set while it is on the trigger tracker's list.
    bool awaitingTriggers = false;

private:
    void MarkMoved();
    void Enter();
    void Leave();
    void WakeNeighbours();

    PhysicsWorld& world;
    Shape shape;
    Bounds bounds;
    Vec3 dimensions{};
    std::unique_ptr<btCollisionShape> bulletShape;
    btCollisionObject object;
    bool obstacle = false;
    bool stale = false;
    bool reshaped = true;
};

} // namespace drennholt
