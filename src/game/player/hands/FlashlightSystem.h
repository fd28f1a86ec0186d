#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Rpc.h"

namespace drennholt {

class FirstPersonController;

/// A character's flashlight, on the same object. Its key works whatever is in the hand.
class FlashlightSystem : public NetworkBehaviour {
public:
    static constexpr Key kKey = Key::F;

    /// The owner's switch.
    void SetFlashlight();

    /// The light and its click, on this peer alone.
    void LocalToggleFlashlight(bool onOff) const;

    bool IsFlashlightOn() const;

    /// Each level from 1 to 5 reaches further, through a thinner beam. Other levels change nothing.
    void UpgradeFlashlight(int level) const;

    void AddBattery();

    float battery = 100;
    float maxBattery = 100;
    /// A second, while it is on. It goes out when the battery is empty.
    float batteryConsumptionSpeed = 0;
    /// The switch does nothing, either way.
    bool noBattery = false;

    /// Has the `Light`.
    Ref<SceneObject> lightObject;
    /// Has the `LightBeam`.
    Ref<SceneObject> flashlightFlare;
    Ref<AudioSource> audioSource;
    AudioClipPtr flashlightToggleSound;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnFrame() override;
    void OnNetworkTick() override;

    void Switch(bool on);
    void Show(bool on) const;

    Rpc<bool> ChangeStarteFlashlightRPC{this, From::StateAuthority, To::All,
                                        &FlashlightSystem::LocalToggleFlashlight};

    Ref<FirstPersonController> playerControl;
    /// The HUD's indicator, on the owner.
    Ref<SceneObject> flashOn;
};

} // namespace drennholt
