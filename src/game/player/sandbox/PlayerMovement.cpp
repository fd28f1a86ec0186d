/*
 * Moves the body once a network tick, reading the walk afresh from the axes and keeping only
 * `verticalSpeed` from one tick to the next.
 */
#include "game/player/sandbox/PlayerMovement.h"

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"

namespace drennholt {

void PlayerMovement::OnNetworkTick() {
    auto* body = Object().Get<CharacterController>();
    const Camera* camera = Camera::Main();
    if (!body || !camera)
        return;
    // Set anew on the ground, so that gravity does not pile up while standing.
    if (body->IsGrounded())
        verticalSpeed = Controls().WasPressed(Key::Space) ? jumpForce : 0;
    verticalSpeed += gravity * Time().Delta();

    // Only the camera's yaw counts, so looking up or down does not tilt the walk.
    const Quat heading = Euler(0, EulerAngles(camera->Object().Rotation()).y, 0);
    const Vec3 wish = heading * Vec3(Controls().Axis("Horizontal"), 0, Controls().Axis("Vertical"));
    body->Move((wish * playerSpeed + kUp * verticalSpeed) * Time().Delta());
}

} // namespace drennholt
