/*
 * Late in each frame the rig moves its followed point towards the character, turns by the look
 * axes, and backs away from that point by `distance`, or as far as a wall allows. The result is
 * kept in `position` and `smoothedRotation` for whoever watches. Every peer but the one with input
 * authority does this.
 */
#include "game/player/spectating/SpectatorCamera.h"

#include "engine/input/Input.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Device.h"
#include "game/player/PlayerMatchStatus.h"

namespace drennholt {

namespace {

constexpr float kLeastSmoothness = 0.0001f;

} // namespace

bool SpectatorCamera::IsWatchable() const {
    const auto* status = Object().GetInParents<PlayerMatchStatus>();
    return !HasInputAuthority() && Object().IsActive() && status && status->IsAlive();
}

void SpectatorCamera::OnStart() {
    if (!target)
        return;
    if (!rotateAround)
        rotateAround = target;
    yaw = EulerAngles(target->Rotation()).y;
    // Starting on the character avoids a glide in from the world's origin.
    targetFollowPosition = rotateAround->Position();
    smoothedRotation = Euler(pitch, yaw, 0);
}

void SpectatorCamera::OnLateFrame() {
    // Nobody ever looks through their own.
    if (!target || !rotateAround || HasInputAuthority())
        return;
    FollowCenter();
    // A fixed step makes the turn independent of the frame's length: one unit of the axis at speed
    // 200 gives 200 / 60, about 3.3 degrees.
    pitch = std::clamp(pitch - Controls().Axis("Mouse Y") * lookSpeedY * Clock::kFixedStep, lowerLookLimit,
                       upperLookLimit);
    yaw += Controls().Axis("Mouse X") * lookSpeedX * Clock::kFixedStep;
    smoothedRotation = Lerp(smoothedRotation, Euler(pitch, yaw, 0),
                            Clamp01(Time().Delta() / std::max(rotationSmoothness, kLeastSmoothness)));

    // Needs the new followed point and rotation, so it comes after both.
    position = ClearOfWalls(targetFollowPosition - smoothedRotation * kForward * distance);
    Object().SetPose(position, smoothedRotation);
}

// A critically damped spring.
void SpectatorCamera::FollowCenter() {
    const float seconds = Time().Delta();
    // With 0.1 s of smoothness the stiffness is 20. For a frame of 0.02 s, decay is exp(-0.4),
    // about 0.67, so a lag of 1 from rest shrinks to (1 + 0.4) * 0.67, about 0.94. The lower bound
    // prevents division by zero.
    const float stiffness = 2 / std::max(followSmoothness, kLeastSmoothness);
    const float decay = std::exp(-stiffness * seconds);
    const Vec3 lag = targetFollowPosition - rotateAround->Position();
    const Vec3 drift = (followVelocity + stiffness * lag) * seconds;
    followVelocity = (followVelocity - stiffness * drift) * decay;
    targetFollowPosition = rotateAround->Position() + (lag + drift) * decay;
}

Vec3 SpectatorCamera::ClearOfWalls(Vec3 desired) const {
    const auto hit = Linecast(targetFollowPosition, desired, {collisionLayers, Triggers::Ignore});
    return hit ? hit->point + hit->normal * cameraCollisionOffset : desired;
}

} // namespace drennholt
