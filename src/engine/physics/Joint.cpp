#include "engine/physics/Joint.h"

#include "engine/physics/internal/FreeBody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Bullet numbers a joint's three slides before its three turns.
constexpr int kFirstTurn = 3;

/// The same place, seen from the body's centre of mass.
btTransform Within(const btRigidBody& body, const btTransform& frame) {
    return body.getCenterOfMassTransform().inverse() * frame;
}

} // namespace

Joint::Joint(RigidBody& anchor, JointLimits limits, Quat restRotation)
    : anchor(anchor), limits(limits), restRotation(restRotation) {}

Joint::~Joint() = default;

void Joint::OnPhysicsStep() {
    if (!constraint) {
        const RigidBody* body = Object().Get<RigidBody>();
        if (!body || !body->IsFree() || !anchor || !anchor->IsFree())
            return;
        Attach(*body->freeBody, *anchor->freeBody);
    }
    // A motor that tries to stand still is friction.
    for (int axis = 0; axis < 3; ++axis)
        constraint->setMaxMotorForce(kFirstTurn + axis, stiffness);
}

void Joint::OnDisable() {
    Detach();
}

void Joint::Attach(FreeBody& body, FreeBody& anchorBody) {
    const Vec3 pivot = Object().Position();
    btRigidBody& own = body.Bullet();
    btRigidBody& other = anchorBody.Bullet();

    // Bullet measures the first body's turn against the second's.
    constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        own, other, Within(own, ToBullet(pivot, Object().Rotation())),
        Within(other, ToBullet(pivot, anchor->Object().Rotation() * restRotation)));
    constraint->setAngularLowerLimit(ToBullet(glm::radians(limits.min)));
    constraint->setAngularUpperLimit(ToBullet(glm::radians(limits.max)));
    for (int axis = 0; axis < 3; ++axis)
        constraint->enableMotor(kFirstTurn + axis, limits.min[axis] < limits.max[axis]);

    Service<PhysicsWorld>().Bullet().addConstraint(constraint.get(), true);
    for (FreeBody* end : {&body, &anchorBody}) {
        end->ending.Disconnect(this);
        end->ending.Connect(this, &Joint::Detach);
    }
}

void Joint::Detach() {
    if (constraint)
        Service<PhysicsWorld>().Bullet().removeConstraint(constraint.get());
    constraint.reset();
}

} // namespace drennholt
