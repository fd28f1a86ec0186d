/*
 * Keeps the visible model, the hold animation and the current item's code in step on each peer.
 * The owner's requests go out as RPCs, and their handlers make the change.
 */
#include "game/player/hands/HeldItems.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

std::string_view HoldParameter(std::string_view itemCode) {
    if (itemCode == kBaseballBatCode)
        return "HoldBaseball";
    return itemCode == kFlashlightCode ? "HoldFlash" : "HoldItem";
}

} // namespace

void HeldItems::ActivateItem(const std::string& itemCode) {
    if (currentHoldItem == itemCode)
        return;
    // Emptying comes first, so a code with no model leaves the hand empty rather than keeping the
    // old item.
    DeactivateAllItems();
    if (Recognizes(itemCode))
        RPC_ActivateItem(itemCode);
}

bool HeldItems::Recognizes(std::string_view itemCode) const {
    if (models.contains(itemCode))
        return true;
    LogWarning("Item {} not recognized!", itemCode);
    return false;
}

void HeldItems::OnActivateItem(const std::string& itemCode) {
    if (!Recognizes(itemCode))
        return;
    currentHoldItem = itemCode;
    models.at(itemCode)->SetActive(true);
    anim->SetBool(HoldParameter(itemCode), true);
    changed();
}

void HeldItems::OnDeactivateAllItems() {
    // Goes through all the models, so it does not depend on this peer knowing the current item.
    for (const auto& [itemCode, model] : models) {
        model->SetActive(false);
        anim->SetBool(HoldParameter(itemCode), false);
    }
    currentHoldItem.clear();
    changed();
}

} // namespace drennholt
