/*
 * Carries out the character's occasional actions: forced looks, teleports, falling and standing
 * up, and moving or shaking the camera. Teleports and falls set state that the movement code or
 * the ragdoll acts on over the following moments, and a routine or a timed fade brings it to its
 * end. Camera changes finish any running shake first.
 */
#include "game/player/FirstPersonController.h"

#include "engine/scene/Device.h"
#include "game/player/PlayerEvents.h"
#include "game/player/spectating/MainCameraScript.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

namespace {

constexpr float kTeleportSeconds = 0.4f;
constexpr float kLimpMusclePower = 0.1f;
constexpr float kMuscleFadeSeconds = 0.75f;
constexpr float kStandUpSeconds = 0.8f;

} // namespace

FirstPersonController* FirstPersonController::LocalOf(const Collider& collider) {
    auto* character = collider.Object().Get<FirstPersonController>();
    return character && character->HasInputAuthority() ? character : nullptr;
}

void FirstPersonController::PlayerForceLook(const SceneObject& lookTo) {
    LockPlayer();
    StartRoutine(look.Force(Object(), playerCamera ? &playerCamera->Object() : nullptr, lookTo.Position()));
}

void FirstPersonController::TeleportPlayer(Vec3 position, Quat rotation) {
    // Requests from the input authority arrive here by RPC. A direct call on a peer's copy is
    // ignored.
    if (HasStateAuthority())
        Teleport(position, rotation);
}

void FirstPersonController::Teleport(Vec3 position, Quat rotation) {
    auto* transform = Object().Get<NetworkTransform>();
    if (!transform)
        return;
    isTeleporting = true;
    // The controller is off while the position jumps, so that it does not work against the move.
    // The flag set above keeps the network tick from moving the character until the routine clears
    // it 0.4 seconds later.
    characterController->SetEnabled(false);
    transform->Teleport(position, rotation);
    StartRoutine(FinishTeleport());
}

Routine FirstPersonController::FinishTeleport() {
    co_await Seconds(kTeleportSeconds);
    isTeleporting = false;
    ActivateController();
}

void FirstPersonController::OnFall() {
    if (!ragdollHandler)
        return;
    ragdollHandler->Fall();
    ShowName(false);
    // The muscles go limp over 0.75 seconds and not at once. Standing up reverses each of these
    // steps.
    ragdollHandler->FadeMusclePower(kLimpMusclePower, kMuscleFadeSeconds);
}

void FirstPersonController::ResetToStandingLocal() {
    if (!ragdollHandler)
        return;
    ragdollHandler->StandUp(kStandUpSeconds);
    ShowName(true);
    ragdollHandler->FadeMusclePower(1, kMuscleFadeSeconds);
}

void FirstPersonController::ShowName(bool shown) const {
    namePlate->SetActive(shown && !HasStateAuthority());
}

void FirstPersonController::ShakeCamera(float duration, float strength, int vibrato, float randomness) {
    if (!playerCamera)
        return;
    // A shake ends where it began, so one that began in the middle of another would leave the eyes astray.
    cameraShake.Complete();
    cameraShake =
        Shake(LocalPositionOf(playerCamera->Object()), Vec3(strength), duration, vibrato, randomness);
}

void FirstPersonController::CameraToPlace(SceneObject& goTo) {
    // The shake works on the camera's local position. It has to end under the old parent, or it
    // would go on writing that parent's offsets after the camera is mounted elsewhere.
    cameraShake.Complete();
    if (playerCamera)
        Mount(playerCamera->Object(), goTo);
}

void FirstPersonController::RestoreCameraToPlayer() {
    // Falls back to the scene's main camera when the character holds none, and gives up if there
    // is no such camera either.
    if (!playerCamera)
        playerCamera = Camera::Main();
    if (!playerCamera)
        return;
    CameraToPlace(*cameraPlace);
    if (auto* script = playerCamera->Object().Get<MainCameraScript>())
        script->Follow(cameraPlace, itemHoldPosition);
}

void FirstPersonController::BlinkThisPlayerRPC() {
    Service<PlayerEvents>().blinked();
}

} // namespace drennholt
