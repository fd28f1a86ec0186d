#pragma once

#include "engine/physics/CharacterController.h"
#include "engine/physics/Queries.h"
#include "game/player/movement/Gait.h"
#include "game/player/movement/GroundType.h"

namespace drennholt {

/// A character's velocity, tick by tick. Speeds are in metres a second.
class Locomotion {
public:
    float SpeedOf(Gait gait, const GroundType& ground) const;
    /// What it is trying for, even against a wall.
    float GroundSpeed() const { return Length(horizontalVelocity); }

    /// Accelerates towards the movement axes, in the body's own frame.
    void Steer(const CharacterController& body, float speed);
    /// A rise or a fall goes on.
    void Halt() { horizontalVelocity = {}; }
    void Freeze();
    void Jump() { verticalSpeed = jumpForce; }
    /// Falls, slides and moves for one tick.
    void Move(CharacterController& body);

    float walkSpeed = 3;
    float sprintSpeed = 6;
    float crouchSpeed = 1.5f;
    float slopeSpeed = 8;
    float groundAcceleration = 24;
    float groundDeceleration = 18;
    float directionChangeAcceleration = 14;
    float airControlMultiplier = 0.35f;
    float jumpForce = 8;
    float gravity = 30;
    bool willSlideOnSlopes = true;

private:
    float AccelerationTowards(Vec3 desired) const;
    Vec3 Slide(const CharacterController& body) const;

    Vec3 horizontalVelocity{};
    float verticalSpeed = 0;
};

/// The floor under a character, if it is near.
std::optional<RayHit> ProbeGround(const CharacterController& body);

} // namespace drennholt
