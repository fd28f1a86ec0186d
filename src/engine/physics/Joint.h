#pragma once

#include "engine/physics/RigidBody.h"

#include <memory>

class btGeneric6DofSpring2Constraint;

namespace drennholt {

/// How far a joint turns about each of its axes, in degrees. Equal limits lock an axis. The turn about y
/// must stay well within 90 either way.
struct JointLimits {
    Vec3 min{};
    Vec3 max{};
};

/// Hangs its object's rigid body, by the object's origin, from another. It holds while both are in free
/// motion, and the two then pass through each other.
class Joint final : public Component {
public:
    /// The joint's axes are the object's own. `restRotation` is the object's rotation relative to the other
    /// body's when all three angles are 0.
    Joint(RigidBody& anchor, JointLimits limits, Quat restRotation = kNoRotation);
    ~Joint() override;

    /// The torque that it takes to turn the joint, in newton metres.
    float stiffness = 0;

private:
    void OnPhysicsStep() override;
    void OnDisable() override;
    void Attach(FreeBody& body, FreeBody& anchorBody);
    void Detach();

    Ref<RigidBody> anchor;
    JointLimits limits;
    Quat restRotation;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

} // namespace drennholt
