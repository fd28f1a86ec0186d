#pragma once

#include "engine/physics/CharacterController.h"
#include "engine/scene/Routine.h"
#include "net/session/Networked.h"

namespace drennholt {

/// Shrinks a character's capsule, and grows it again where there is room.
class Crouch {
public:
    bool CanToggle(const CharacterController& body, bool isCrouching) const {
        return !duringCrouchAnimation && (!isCrouching || body.HasRoomFor(standingHeight));
    }
    /// Flips `isCrouching`, which has to outlive the routine, once the capsule has its new size.
    Routine Toggle(Ref<CharacterController> body, Networked<bool>* isCrouching);

    /// How far the top of the capsule, and with it the eyes, is below where it stands.
    float Drop(const CharacterController& body) const {
        return standingCenter.y - body.Center().y + (standingHeight - body.Height()) / 2;
    }

    float crouchHeight = 0.5f;
    float standingHeight = 2;
    float timeToCrouch = 0.25f;
    Vec3 crouchingCenter{0, 0.5f, 0};
    Vec3 standingCenter{};

private:
    bool duringCrouchAnimation = false;
};

} // namespace drennholt
