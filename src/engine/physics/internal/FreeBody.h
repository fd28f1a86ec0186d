#pragma once

#include "engine/core/Signal.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Bullet.h"

#include <vector>

namespace drennholt {

class PhysicsWorld;

/// A rigid body's half in Bullet, for as long as it is in free motion.
class FreeBody {
public:
    FreeBody(PhysicsWorld& world, RigidBody& owner);
    FreeBody(const FreeBody&) = delete;
    ~FreeBody();

    /// Brought up to date with the owner's colliders, settings and object.
    btRigidBody& Bullet();
    void MarkReshaped() { reshaped = true; }

    void BeginStep();
    void EndStep();
    /// Puts the object between where the last step found it (0) and where it left it (1).
    void Show(float blend);

    bool IsAwake() const { return body.isActive(); }
    void WakeUp() { body.activate(); }
    void Sleep();

    bool Reaches(const Bounds& region) const;
    /// Whether any of its colliders bumps into `other`.
    bool Meets(const Collider& other) const;
    /// None for a body without colliders.
    Collider* ColliderNear(Vec3 point) const;

    RigidBody& owner;
    /// Raised just before the Bullet body is destroyed.
    Signal<> ending;

private:
    struct Pose {
        Vec3 position{};
        Quat rotation = kNoRotation;

        bool operator==(const Pose&) const = default;
    };

    struct Part {
        Ref<Collider> collider;
        std::unique_ptr<btCollisionShape> shape;
    };

    void AdoptOutsideMove();
    void PlaceBody();
    void Rebuild();
    void ApplySettings();
    /// What it pairs with in the broad phase.
    int WantedMask() const;
    void StopAtScenery();
    Vec3 CenterAt(const Pose& pose) const { return pose.position + pose.rotation * centerOfMass; }
    Pose LocalPose() const;

    PhysicsWorld& world;
    std::vector<Part> parts;
    std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>();
    btRigidBody body{1, nullptr, compound.get()};

    /// From the object's origin, along its axes but unscaled.
    Vec3 centerOfMass{};
    float coreRadius = 0;
    Pose previous;
    Pose current;
    /// The object's local pose as last seen or set: anything else means that somebody has moved it.
    Pose shown;
    bool reshaped = true;
    int mask = 0;
    /// Its core ran into scenery in the last step.
    bool stopped = false;
};

} // namespace drennholt
