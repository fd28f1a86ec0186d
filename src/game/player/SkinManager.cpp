/*
 * Shows a character's body and head, first on the owner and then, by RPC, on the other peers. The
 * owner starts this as it spawns, with the skin code from the preferences. The code is only passed
 * along here and selects no model.
 */
#include "game/player/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/profile/ProfileKeys.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

struct DebugSkin {
    Key key;
    const char* skinCode;
    const char* name;
};

constexpr DebugSkin kDebugSkins[] = {
    {Key::Digit1, "MAIN", "Main"},   {Key::Digit2, "GIRL", "Girl"},       {Key::Digit3, "PRIEST", "Priest"},
    {Key::Digit4, "NURSE", "Nurse"}, {Key::Digit5, "STUDENT", "Student"},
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
    // Digits pressed in the same frame all take effect, in the table's order.
    for (const auto& [key, skinCode, name] : kDebugSkins)
        if (Controls().WasPressed(key)) {
            ActivateSkin(skinCode);
            LogInfo("Activated {} Skin with Shift+{}", name, KeyCaption(key));
        }
}

void SkinManager::OnActivateSkin(const std::string& skinCode) {
    // The call goes to all peers, the owner included. The owner has already activated the skin,
    // and doing so again would send another call.
    if (!HasStateAuthority())
        ActivateSkin(skinCode);
}

} // namespace drennholt
