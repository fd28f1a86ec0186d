#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace drennholt {

class FreeBody;

/// Makes the colliders at and below its object one solid thing, which triggers notice.
///
/// In free motion it falls and tumbles, and never passes through scenery however fast it goes. Its object has
/// the true pose during fixed steps, and for the rest of a frame one between the last two steps. Setting the
/// object's pose teleports it; moving the object's parent does not. Its colliders count as fixed to it.
///
/// A kinematic or disabled body goes only where it is put, has no velocity, and takes no impulses.
class RigidBody final : public Component {
public:
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    enum class Motion { Free, Kinematic };

    explicit RigidBody(Motion motion = Motion::Free);
    ~RigidBody() override;

    bool IsKinematic() const { return kinematic; }
    /// Either way it starts from rest.
    void SetKinematic(bool value);
    /// For whatever walks the object about: it overrules free motion, and leaves `IsKinematic` as it is.
    void SetDriven(bool value);
    bool IsFree() const { return freeBody != nullptr; }

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// In radians a second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    /// In newton seconds, through the centre of mass.
    void AddImpulse(Vec3 impulse);
    /// An impulse away from `center` that fades from `strength` there to nothing at `radius`. It comes as if
    /// from `upwardBias` metres further down, which throws things up.
    void AddExplosionImpulse(float strength, Vec3 center, float radius, float upwardBias = 0);

    /// A free body falls asleep after lying still for a while, and wakes when it is disturbed.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// In kilograms.
    float mass = 1;
    /// The share of its speed and spin that it loses in a second.
    float linearDamping = 0;
    float angularDamping = 0.4f;
    bool useGravity = true;
    bool freezeRotation = false;

private:
    friend class Collider;
    friend class Joint;

    void OnEnable() override;
    void OnDisable() override;
    void UpdateMotion();
    void RejoinColliders();
    void MarkReshaped();

    std::unique_ptr<FreeBody> freeBody;
    bool kinematic;
    bool driven = false;
};

} // namespace drennholt
