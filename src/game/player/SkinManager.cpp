#include "game/player/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/profile/ProfileKeys.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

constexpr std::pair<Key, const char*> kDebugSkins[] = {
    {Key::Digit1, "MAIN"},  {Key::Digit2, "GIRL"},    {Key::Digit3, "PRIEST"},
    {Key::Digit4, "NURSE"}, {Key::Digit5, "STUDENT"},
};

} // namespace

std::string EquippedSkin() {
    return Prefs().GetString(kCurrentSkinPrefKey, kDefaultSkin);
}

void SkinManager::ActivateSkin(const std::string& skinCode) {
    currentSkinBody->SetActive(true);
    currentSkinHead->SetActive(!HasStateAuthority());
    RPC_ActivateSkin(skinCode);
}

void SkinManager::OnSpawned() {
    if (HasStateAuthority())
        ActivateSkin(EquippedSkin());
}

void SkinManager::OnFrame() {
    if (!debugMode || !HasStateAuthority() ||
        !(Controls().IsDown(Key::LeftShift) || Controls().IsDown(Key::RightShift)))
        return;
    for (const auto& [key, skinCode] : kDebugSkins)
        if (Controls().WasPressed(key)) {
            ActivateSkin(skinCode);
            LogInfo("Activated {} Skin with Shift+{}", skinCode, KeyCaption(key));
        }
}

void SkinManager::OnActivateSkin(const std::string& skinCode) {
    if (!HasStateAuthority())
        ActivateSkin(skinCode);
}

} // namespace drennholt
