/*
 * Forwards motion to a Bullet body that exists only while the component is live, not kinematic and
 * not driven. UpdateMotion makes or drops that body when the answer changes, then has the
 * colliders look for their body again. Without it, velocities read as zero and impulses are
 * dropped.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/internal/FreeBody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

RigidBody::RigidBody(Motion motion) : kinematic(motion == Motion::Kinematic) {}

// Defined here because destroying the unique_ptr needs the complete FreeBody, which the header
// only declares.
RigidBody::~RigidBody() = default;

void RigidBody::SetKinematic(bool value) {
    kinematic = value;
    UpdateMotion();
}

void RigidBody::SetDriven(bool value) {
    driven = value;
    UpdateMotion();
}

Vec3 RigidBody::Velocity() const {
    return freeBody ? FromBullet(freeBody->Bullet().getLinearVelocity()) : Vec3(0);
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (freeBody)
        freeBody->Bullet().setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body, whatever its velocity, so it has to be woken.
    WakeUp();
}

Vec3 RigidBody::AngularVelocity() const {
    return freeBody ? FromBullet(freeBody->Bullet().getAngularVelocity()) : Vec3(0);
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (freeBody)
        freeBody->Bullet().setAngularVelocity(ToBullet(velocity));
    WakeUp();
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (freeBody)
        freeBody->Bullet().applyCentralImpulse(ToBullet(impulse));
    WakeUp();
}

void RigidBody::AddExplosionImpulse(float strength, Vec3 center, float radius, float upwardBias) {
    if (!freeBody)
        return;
    const Vec3 away = FromBullet(freeBody->Bullet().getCenterOfMassPosition()) - center;
    // This also covers a radius of 0, which would otherwise be a divisor below.
    if (Length(away) >= radius)
        return;
    const Vec3 direction = Normalized(away + kUp * upwardBias);
    // The bias bends only the direction; the fade uses the true distance. With strength 10 and
    // radius 4, a body 1 away gets 7.5. One with no direction left goes straight up.
    AddImpulse((direction == Vec3(0) ? kUp : direction) * strength * (1 - Length(away) / radius));
}

bool RigidBody::IsSleeping() const {
    return !freeBody || !freeBody->IsAwake();
}

void RigidBody::Sleep() {
    if (freeBody)
        freeBody->Sleep();
}

void RigidBody::WakeUp() {
    if (freeBody)
        freeBody->WakeUp();
}

void RigidBody::OnEnable() {
    UpdateMotion();
    // A free body's colliders were already rejoined by UpdateMotion, which returns early for one
    // that is not free.
    if (!IsFree())
        RejoinColliders();
}

void RigidBody::OnDisable() {
    UpdateMotion();
}

void RigidBody::UpdateMotion() {
    const bool shouldBeFree = IsLive() && !kinematic && !driven;
    // When the answer is unchanged the body stays, and with it its velocity: calling
    // SetKinematic(false) on a free body does not stop it.
    if (shouldBeFree == IsFree())
        return;
    freeBody = shouldBeFree ? std::make_unique<FreeBody>(Service<PhysicsWorld>(), *this) : nullptr;
    RejoinColliders();
}

void RigidBody::RejoinColliders() {
    for (Collider* collider : Object().GetAllInChildren<Collider>())
        collider->FindBody();
}

void RigidBody::MarkReshaped() {
    if (freeBody)
        freeBody->MarkReshaped();
}

} // namespace drennholt
