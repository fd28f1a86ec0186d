#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class FlashlightSystem;
class HeldItems;
class WalkieTalkie;

/// On the owner, shows the HUD's button for the tool in the hand, and switches off a tool that is put away.
/// The tools are components of the same object.
class HeldItemButtons : public NetworkBehaviour {
    void OnSpawned() override;
    void OnFrame() override;

    Ref<HeldItems> hand;
    Ref<FlashlightSystem> flashlight;
    Ref<WalkieTalkie> walkie;

    Ref<SceneObject> useBat;
    Ref<SceneObject> useFlashlight;
    Ref<SceneObject> useWalkie;
    Ref<SceneObject> musicRadioButton;
    bool heldFlashlight = false;
};

} // namespace drennholt
