/*
 * Turns looking and pressing into a message to the object looked at. A routine casts a ray every
 * 0.2 seconds and gives the nearest workable object, or none, to `SetTarget`, which keeps the
 * stored target and the HUD in step. Between looks, `OnFrame` reads the button and the key against
 * that target and either sends at once or runs `Hold` until the press has lasted long enough. Both
 * ways end in `Interact`, where the cool-down decides whether the message goes out.
 */
#include "game/player/interaction/InteractionRaycaster.h"

#include "engine/physics/Queries.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Tags.h"
#include "game/player/interaction/InteractionButtonInfo.h"
#include "game/player/interaction/ScreenMessageInteract.h"

namespace drennholt {

namespace {

constexpr float kRayInterval = 0.2f;
// A key kept down on a target without a hold sends again after each cool-down; the screen button
// sends once a press, because `Interact` clears `isButtonHeld`.
constexpr float kCoolDownSeconds = 0.4f;

/// A tap can begin and end between two frames.
bool IsKeyDown() {
    return Controls().IsDown(InteractionRaycaster::kKey) || Controls().WasPressed(InteractionRaycaster::kKey);
}

} // namespace

void InteractionRaycaster::OnSpawned() {
    if (!HasStateAuthority())
        return;
    player = Object().Get<FirstPersonController>();
    if (const Camera* camera = Camera::Main())
        cameraTransform = camera->Object();

    radialFillImage = FindTagged<Image>(kInteractFillTag);
    interactionText = FindTagged<Label>(kTextScreenTag);
    interactionButton = World().FindTagged(kButtonInteractTag);
    if (Button* button = interactionButton ? interactionButton->GetInChildren<Button>() : nullptr) {
        interactionButtonInfo = button->Object().GetOrAdd<InteractionButtonInfo>();
        button->pointerDown.Connect(this, [this] { isButtonHeld = buttonPressedUnseen = true; });
        button->pointerUp.Connect(this, [this] { isButtonHeld = false; });
    }
    SetTarget(nullptr);
    StartRoutine(RaycastRoutine());
}

// The dying are out as well: in their four seconds they could take back the loot that they have just let
// fall.
bool InteractionRaycaster::IsOut() const {
    // Until the match status has spawned, nobody counts as dead.
    return player->IsSpectating() || (player->matchStatus->IsSpawned() && !player->matchStatus->IsAlive());
}

bool InteractionRaycaster::NeedsHold(const SceneObject& object) const {
    return interactionDelayLayer.Contains(object.GetLayer());
}

Routine InteractionRaycaster::RaycastRoutine() {
    while (true) {
        co_await Seconds(kRayInterval);
        // An exception that left the loop would end the routine, and the target would never be
        // refreshed again. Caught here, it costs one look.
        try {
            Look();
        } catch (const std::exception& error) {
            LogWarning("RaycastRoutine exception (player may have disconnected): {}", error.what());
        }
    }
}

void InteractionRaycaster::Look() {
    if (!cameraTransform || IsOut())
        return;
    const LayerMask workable = interactionLayer.With(interactionDelayLayer);
    SceneObject* target = nullptr;
    // The loop needs the hits nearest first, as the first workable or solid one settles the
    // matter.
    for (const RayHit& hit : RaycastAll(cameraTransform->Position(), cameraTransform->Forward(),
                                        interactDistance, {workable.With(blockingLayers)})) {
        SceneObject& object = hit.collider->Object();
        if (workable.Contains(object.GetLayer())) {
            target = &object;
            break;
        }
        // A trigger on a blocking layer is looked through, while a workable collider has been
        // taken above, trigger or not.
        if (!hit.collider->IsTrigger())
            break;
    }
    SetTarget(target);
}

void InteractionRaycaster::SetTarget(SceneObject* target) {
    // The same target leaves a running hold alone; otherwise a look every 0.2 seconds would keep a
    // hold of one second from ever ending.
    if (!target || currentInteractable != target)
        StopHold();
    currentInteractable = target;

    if (interactionButton)
        interactionButton->SetActive(target != nullptr);
    if (interactionButtonInfo)
        interactionButtonInfo->SetHoldIndicatorActive(target && NeedsHold(*target));
    if (!interactionText)
        return;
    auto* prompt = target ? target->Get<ScreenMessageInteract>() : nullptr;
    if (prompt)
        prompt->UpdateMessage();
    interactionText->SetText(prompt ? prompt->interactionMessage : "");
}

void InteractionRaycaster::OnFrame() {
    if (!HasStateAuthority())
        return;
    // `Look` returns early for such a player and leaves the old target standing, so it is dropped
    // here, before the press is read.
    if (IsOut())
        SetTarget(nullptr);

    // The button is read here once a frame, and a tap can begin and end before that.
    const bool tapped = std::exchange(buttonPressedUnseen, false);
    if (!currentInteractable || !(isButtonHeld || tapped || IsKeyDown()))
        StopHold();
    else if (!NeedsHold(*currentInteractable))
        Interact(*currentInteractable);
    else if (!hold.IsRunning())
        hold = StartRoutine(Hold(currentInteractable));
}

void InteractionRaycaster::Interact(SceneObject& object) {
    if (!isReadyToInteract)
        return;
    // First, so that a receiver that throws is not sent the message again every frame.
    isButtonHeld = false;
    StartRoutine(CoolDown());
    object.Send(kInteractionMessage, &Object());
}

Routine InteractionRaycaster::CoolDown() {
    isReadyToInteract = false;
    co_await Seconds(kCoolDownSeconds);
    isReadyToInteract = true;
}

Routine InteractionRaycaster::Hold(Ref<SceneObject> object) {
    // With frames of 0.25 seconds and a duration of 1, the fill shows 0.25, 0.5, 0.75 and 1, and
    // the message goes out a frame later. The object may be gone by then, hence the test below.
    for (float elapsed = 0; elapsed < HoldInteractionDuration;) {
        elapsed += Time().Delta();
        ShowFill(Clamp01(elapsed / HoldInteractionDuration));
        co_await NextFrame();
    }
    ShowFill(0);
    if (object)
        Interact(*object);
}

void InteractionRaycaster::StopHold() {
    hold.Stop();
    ShowFill(0);
}

void InteractionRaycaster::ShowFill(float amount) const {
    if (radialFillImage)
        radialFillImage->fillAmount = amount;
}

} // namespace drennholt
