#pragma once

#include "engine/input/Key.h"
#include "game/player/Layers.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class FirstPersonController;
class Image;
class InteractionButtonInfo;
class Label;

/// Sent, on the acting player's peer only, to the object whose collider they look at. Its argument is their
/// character's object.
inline constexpr const char* kInteractionMessage = "Interaction";

/// Lets the owner of the character that it is on work things by looking at them and pressing, while they
/// live. What it works lies on one of the two layers below; walls, shut doors and the rest of the scenery
/// stand in its way, and the players, the enemies and what is a trigger do not.
class InteractionRaycaster : public NetworkBehaviour {
public:
    static constexpr Key kKey = Key::E;

    /// What the player was last seen to look at, if anything.
    SceneObject* CurrentInteractable() const { return currentInteractable.Get(); }

    LayerMask interactionLayer = kInteractionLayer;
    /// What is on this needs the press held for `HoldInteractionDuration` seconds.
    LayerMask interactionDelayLayer = kDelayInteractionLayer;
    /// What the eyes cannot see through.
    LayerMask blockingLayers = Layer::Default;
    float HoldInteractionDuration = 1;
    float interactDistance = 5;

private:
    void OnSpawned() override;
    void OnFrame() override;

    bool IsOut() const;
    bool NeedsHold(const SceneObject& object) const;

    Routine RaycastRoutine();
    void Look();
    void SetTarget(SceneObject* target);

    void Interact(SceneObject& object);
    Routine CoolDown();
    Routine Hold(Ref<SceneObject> object);
    void StopHold();
    void ShowFill(float amount) const;

    Ref<FirstPersonController> player;
    Ref<SceneObject> cameraTransform;
    Ref<SceneObject> currentInteractable;

    // The HUD. Any of it may be missing.
    Ref<SceneObject> interactionButton;
    Ref<InteractionButtonInfo> interactionButtonInfo;
    Ref<Image> radialFillImage;
    Ref<Label> interactionText;

    RoutineHandle hold;
    bool isReadyToInteract = true;
    bool isButtonHeld = false;
    /// The button went down since the last frame: it may already be up again.
    bool buttonPressedUnseen = false;
};

} // namespace drennholt
