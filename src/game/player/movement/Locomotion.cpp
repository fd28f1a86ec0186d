/*
 * Keeps a horizontal velocity and a vertical speed between ticks and turns them into one move of
 * the body. `Steer` brings the horizontal part towards the axes, and `Move` adds gravity and any
 * slide before it moves. The jump and the stops only change the stored speeds, so they take effect
 * at the next `Move`.
 */
#include "game/player/movement/Locomotion.h"

#include "engine/input/Input.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Keeps the feet pressed to the floor.
constexpr float kGroundedVerticalVelocity = -2;
constexpr float kStandstill = 0.01f;
/// The cosine of a turn that is sharp enough to count as a change of direction.
constexpr float kSharpTurn = 0.25f;
constexpr float kGroundProbeLength = 2;

} // namespace

float Locomotion::SpeedOf(Gait gait, const GroundType& ground) const {
    if (gait == Gait::Crouch)
        return crouchSpeed;
    return gait == Gait::Sprint ? ground.sprintSpeed.value_or(sprintSpeed)
                                : ground.walkSpeed.value_or(walkSpeed);
}

void Locomotion::Steer(const CharacterController& body, float speed) {
    Vec3 wish =
        body.Object().Rotation() * Vec3(Controls().Axis("Horizontal"), 0, Controls().Axis("Vertical"));
    // Two axes at full make a length of about 1.41, which would make diagonals faster. Shorter
    // wishes are left alone, so a half-pushed stick walks slowly.
    if (LengthSquared(wish) > 1)
        wish = Normalized(wish);
    const Vec3 desired = wish * speed;
    const float rate = AccelerationTowards(desired) * (body.IsGrounded() ? 1 : airControlMultiplier);
    horizontalVelocity = MoveTowards(horizontalVelocity, desired, rate * Time().Delta());
}

void Locomotion::Freeze() {
    Halt();
    verticalSpeed = 0;
}

void Locomotion::Move(CharacterController& body) {
    if (!body.IsEnabled())
        return;
    // On the ground only a negative speed is replaced, so that a jump just begun is not lost.
    if (!body.IsGrounded())
        verticalSpeed -= gravity * Time().Delta();
    else if (verticalSpeed < 0)
        verticalSpeed = kGroundedVerticalVelocity;

    const Vec3 slide = Slide(body);
    // This does not pile up on a slope, as the next grounded tick puts a negative speed back to -2
    // first.
    verticalSpeed += slide.y;
    body.Move((horizontalVelocity + Horizontal(slide) + kUp * verticalSpeed) * Time().Delta());
}

float Locomotion::AccelerationTowards(Vec3 desired) const {
    if (Length(desired) < kStandstill)
        return groundDeceleration;
    // Neither vector is near zero once it is normalised. A right-angle turn has a cosine of 0,
    // below 0.25, and counts as sharp.
    const bool turning = GroundSpeed() > kStandstill &&
                         glm::dot(Normalized(horizontalVelocity), Normalized(desired)) < kSharpTurn;
    return turning ? directionChangeAcceleration : groundAcceleration;
}

Vec3 Locomotion::Slide(const CharacterController& body) const {
    if (!willSlideOnSlopes || !body.IsGrounded())
        return {};
    const auto ground = ProbeGround(body);
    if (!ground || Angle(ground->normal, kUp) <= body.slopeLimit)
        return {};
    // At a speed of 8, a normal of (0.6, 0.8, 0) gives (4.8, -6.4, 0): downhill and down.
    return Vec3(ground->normal.x, -ground->normal.y, ground->normal.z) * slopeSpeed;
}

std::optional<RayHit> ProbeGround(const CharacterController& body) {
    // It starts at the capsule's centre, so with a height of 2 it reaches a metre below the feet.
    return Raycast(body.Object().Position() + body.Center(), -kUp, kGroundProbeLength,
                   QueryFilter::Solids({&body.Object()}));
}

} // namespace drennholt
