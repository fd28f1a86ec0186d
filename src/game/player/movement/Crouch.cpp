/*
 * Moves the capsule's height and centre together, a step a frame, and blocks another toggle until
 * done.
 */
#include "game/player/movement/Crouch.h"

#include "engine/scene/Device.h"

namespace drennholt {

Routine Crouch::Toggle(Ref<CharacterController> body, Networked<bool>* isCrouching) {
    const bool goingDown = !isCrouching->Get();
    duringCrouchAnimation = true;
    for (float progress = 0; progress < 1;) {
        co_await NextFrame();
        progress = Clamp01(progress + Time().Delta() / timeToCrouch);
        // Eased at both ends. Halfway it is 0.5 in either direction, which makes the height 1.25
        // between 2 and 0.5.
        const float depth = glm::smoothstep(0.0f, 1.0f, goingDown ? progress : 1 - progress);
        body->Resize(Lerp(standingHeight, crouchHeight, depth), Lerp(standingCenter, crouchingCenter, depth));
    }
    *isCrouching = goingDown;
    duringCrouchAnimation = false;
}

} // namespace drennholt
