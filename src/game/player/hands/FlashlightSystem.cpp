/*
 * Switches a character's flashlight and drains its battery. The key and the HUD button both lead
 * to the owner's toggle, which sets the flag on the character and then sends an RPC that shows the
 * light and plays the click on each peer. The network tick lowers the charge while the flag is set
 * and switches the light off at zero.
 */
#include "game/player/hands/FlashlightSystem.h"

#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Tags.h"
#include "game/profile/UpgradeLevels.h"

namespace drennholt {

namespace {

constexpr std::array kBeamIntensityByLevel{0.09f, 0.07f, 0.05f, 0.03f, 0.01f};
constexpr float kRangePerLevel = 0.18f;
constexpr float kBatteryCharge = 50;

} // namespace

void FlashlightSystem::OnCreate() {
    playerControl = Object().Get<FirstPersonController>();
}

void FlashlightSystem::OnSpawned() {
    if (HasStateAuthority()) {
        // Found before the state is shown below, so that the indicator starts out matching the
        // light.
        flashOn = World().FindTagged(kFlashOnTag);
        UpgradeFlashlight(UpgradeLevel("flashlightrange"));
    }
    Show(IsFlashlightOn());
}

bool FlashlightSystem::IsFlashlightOn() const {
    return IsSpawned() && playerControl->flashlight;
}

void FlashlightSystem::OnFrame() {
    if (HasStateAuthority() && Controls().WasPressed(kKey))
        SetFlashlight();
}

void FlashlightSystem::OnNetworkTick() {
    if (!IsFlashlightOn())
        return;
    // The clamp makes an empty battery exactly 0, which the next test relies on. At a consumption
    // of 2, a charge of 100 lasts 50 seconds.
    battery = std::max(battery - batteryConsumptionSpeed * Time().Delta(), 0.0f);
    if (battery == 0)
        Switch(false);
}

void FlashlightSystem::SetFlashlight() {
    // With an empty battery this still switches to off, so the click is heard but no light comes
    // on.
    if (HasStateAuthority() && !noBattery)
        Switch(battery > 0 && !IsFlashlightOn());
}

void FlashlightSystem::Switch(bool on) {
    playerControl->flashlight = on;
    ChangeStarteFlashlightRPC(on);
}

void FlashlightSystem::LocalToggleFlashlight(bool onOff) const {
    Show(onOff);
    if (audioSource)
        audioSource->PlayOneShot(flashlightToggleSound);
}

void FlashlightSystem::Show(bool on) const {
    for (const Ref<SceneObject>& object : {lightObject, flashlightFlare, flashOn})
        if (object)
            object->SetActive(on);
}

void FlashlightSystem::UpgradeFlashlight(int level) const {
    if (level < 1 || level > std::ssize(kBeamIntensityByLevel))
        return;
    // Multiplies the present range, so calls add up: level 1 gives 1.18 times the range, and a
    // second such call about 1.39 times.
    lightObject->Get<Light>()->range *= 1 + kRangePerLevel * static_cast<float>(level);
    if (auto* beam = flashlightFlare ? flashlightFlare->Get<LightBeam>() : nullptr)
        beam->intensity = kBeamIntensityByLevel[level - 1];
}

void FlashlightSystem::AddBattery() {
    battery = std::min(battery + kBatteryCharge, maxBattery);
}

} // namespace drennholt
