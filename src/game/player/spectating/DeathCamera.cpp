/*
 * Two jobs run for one character: Watch polls every 0.05 s to switch the head on or off, and Turn
 * swings the camera towards the hips of the fallen body, a little each frame.
 */
#include "game/player/spectating/DeathCamera.h"

#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SkinManager.h"

namespace drennholt {

namespace {

constexpr float kWatchInterval = 0.05f;
/// Per second, of the turn that remains.
constexpr float kTurnRate = 3.5f;

} // namespace

Routine DeathCamera::Watch() {
    const Ref<SkinManager> skin = character.Object().Get<SkinManager>();
    while (skin && character.IsSpawned()) {
        if (character.matchStatus->IsAlive())
            skin->DeactivateHead();
        else
            skin->ActivateHead();
        co_await Seconds(kWatchInterval);
    }
}

void DeathCamera::Turn() const {
    if (!character.matchStatus->inbetweenDeath || character.IsSpectating() || !character.playerCamera ||
        !character.ragdollHandler)
        return;
    SceneObject& camera = character.playerCamera->Object();
    const Quat towardsBody = LookRotation(character.ragdollHandler->HipsPosition() - camera.Position());
    // A frame of 0.02 s covers 3.5 * 0.02 = 7% of the turn that remains. The clamp keeps a frame
    // longer than about 0.29 s from overshooting.
    camera.SetRotation(Lerp(camera.Rotation(), towardsBody, Clamp01(kTurnRate * Time().Delta())));
}

} // namespace drennholt
