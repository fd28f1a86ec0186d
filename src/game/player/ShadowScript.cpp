/*
 * Each late frame, casts a ray down at the player's horizontal position and puts the shadow just
 * above the ground it hits. The transform it follows is settled once, at the start.
 */
#include "game/player/ShadowScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Queries.h"

namespace drennholt {

void ShadowScript::OnStart() {
    if (playerTransform)
        return;
    playerTransform = Object().Parent();
    if (playerTransform)
        LogWarning("ShadowScript: Player Transform was not assigned. Using parent as the player.");
    else
        LogError("ShadowScript: Player Transform is not assigned and the shadow has no parent.");
}

void ShadowScript::OnLateFrame() {
    if (!playerTransform)
        return;
    // The ray starts one above the shadow's own height, not the player's: at height 2 with a reach
    // of 5, it finds ground from 3 down to -2.
    const Vec3 above = Horizontal(playerTransform->Position()) + kUp * (Object().Position().y + 1);
    if (const auto ground = Raycast(above, -kUp, raycastDistance, {groundLayerMask, Triggers::Ignore}))
        Object().SetPosition(ground->point + kUp * yOffset);
    else
        LogDebug("ShadowScript: Raycast did not hit the ground. Shadow Y position remains unchanged.");
}

} // namespace drennholt
