#pragma once

#include "engine/scene/Device.h"

#include <string_view>

namespace drennholt {

inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kItemTag = "Item";
/// Where the dead are put, out of the way.
inline constexpr const char* kSafeAreaTag = "SafeArea";
/// The sensor that tells what the local player can see.
inline constexpr const char* kSensorPlayerTag = "SensorPlayer";

// The HUD. The local character looks for these as it spawns, so they have to be active until then.
inline constexpr const char* kMainUiPanelTag = "MainUIPanel";
inline constexpr const char* kStaminaBarTag = "StaminaBar";
inline constexpr const char* kHealthBodyTag = "HealthBody";
inline constexpr const char* kCriticalHealthTag = "CriticalHealth";
inline constexpr const char* kScreenDamageCanvasTag = "ScreenDamageCanvas";
inline constexpr const char* kSpectatorPanelTag = "SpectatorPanel";
inline constexpr const char* kNextSpectatorTag = "NextSpectator";
inline constexpr const char* kPrevSpectatorTag = "PrevSpectator";
inline constexpr const char* kInteractFillTag = "InteractFill";
inline constexpr const char* kTextScreenTag = "TextScreen";
inline constexpr const char* kFlashOnTag = "FlashOn";
inline constexpr const char* kWalkieTextTag = "WalkieText";
inline constexpr const char* kDeathPanelTag = "DeathPanel";
// Each of these is shown and hidden whole, and has its `Button` on or below it.
inline constexpr const char* kButtonInteractTag = "ButtonInteract";
inline constexpr const char* kDropButtonTag = "DropButton";
inline constexpr const char* kBatButtonTag = "BatButton";
inline constexpr const char* kFlashlightButtonTag = "FlashlightButton";
inline constexpr const char* kWalkieButtonTag = "WalkieButton";
inline constexpr const char* kRadioButtonTag = "RadioButton";

/// The `T` of the first active object with that tag, or none.
template <class T>
T* FindTagged(std::string_view tag) {
    SceneObject* object = World().FindTagged(tag);
    return object ? object->Get<T>() : nullptr;
}

} // namespace drennholt
