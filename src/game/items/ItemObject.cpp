/*
 * Gives an item in the world its value, its marker texts and its way into the hot bar. The state
 * authority rolls the value at the spawn unless one was set, and later writes refresh the marker
 * through the signal connected in the constructor. A press arrives as a message at Interaction,
 * which passes it to the sales counter or starts PickUp; that routine waits for state authority,
 * offers the item to the inventory and despawns the object once it is taken.
 */
#include "game/items/ItemObject.h"

#include "engine/ui/HudMarker.h"
#include "engine/ui/Label.h"
#include "game/items/DroppedItemPhysics.h"
#include "game/items/Inventory.h"
#include "game/items/ItemEvents.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

ItemObject::ItemObject(const Item& itemDetails) : itemDetails(itemDetails) {
    Receive(std::string(kInteractionMessage), &ItemObject::Interaction);
    currentItemValue.written.Connect(this, &ItemObject::UpdatePrefabIndicator);
}

void ItemObject::OnSpawned() {
    // A single peer rolls, so that the others do not each pick their own value; one that was set
    // before the spawn is pending and is kept.
    if (HasStateAuthority() && !currentItemValue.IsPending())
        networkedCurrentItemValue = Rng().Range(itemDetails.minValue, itemDetails.maxValue);
    currentItemValue.OnSpawned();
    inSaleArea.OnSpawned();
    itemInLab.OnSpawned();

    marker = Object().GetInChildren<HudMarker>(Inactive::Include);
    // The marker is unset until the line above, so an update that came earlier wrote nothing and
    // has to be made up for here.
    UpdatePrefabIndicator(currentItemValue);
    if (marker && marker->nameLabel)
        marker->nameLabel->SetText(Translate(itemDetails.itemCode));
}

void ItemObject::OnDespawned() {
    currentItemValue.OnDespawned(networkedCurrentItemValue);
    inSaleArea.OnDespawned(false);
    itemInLab.OnDespawned(networkedItemInLab);
}

void ItemObject::UpdatePrefabIndicator(int value) const {
    if (marker && marker->valueLabel)
        marker->valueLabel->SetText(Translate("Items/Value", {value}));
}

void ItemObject::PrepareDroppedItem(const FirstPersonController* player, bool applyThrowForce) const {
    Object().Get<DroppedItemPhysics>()->Prepare(player, applyThrowForce);
}

bool ItemObject::LeavesPressToCounter() const {
    const Inventory* inventory = Inventory::instance();
    const ItemSlot* held = inventory ? inventory->GetCurrentlySelectedSlot() : nullptr;
    return inSaleArea && held && held->itemInSlot;
}

void ItemObject::Interaction() {
    if (beingSold)
        return;
    if (LeavesPressToCounter()) {
        Service<ItemEvents>().saleCounterPressed();
        return;
    }
    // A second press drops the routine that may still be waiting for authority, so that one
    // pick-up at most runs on this object.
    pickUp.Stop();
    if (IsSpawned())
        pickUp = StartRoutine(PickUp());
    Service<ItemEvents>().pickUpStarted();
}

/// If somebody else is served first and takes it, this ends with the object.
Routine ItemObject::PickUp() {
    if (!HasStateAuthority()) {
        NetObject()->RequestStateAuthority();
        co_await Until([this] { return HasStateAuthority(); });
    }
    // One who has died while waiting for the item takes nothing, and nor does one whose hand reached the
    // counter as its sale began: it is sold, by whoever holds it when their sale counts.
    if (const FirstPersonController* player = LocalCharacter(); player && !player->matchStatus->IsAlive())
        co_return;
    if (beingSold)
        co_return;
    Inventory* inventory = Inventory::instance();
    // The object goes only when AddItem reports success; otherwise the item stays in the world and
    // can be pressed again.
    if (inventory && inventory->AddItem(itemDetails, currentItemValue, itemInLab || inSaleArea))
        NetObject()->Despawn();
}

void ItemObject::Drop() const {
    const auto* player = World().Find<FirstPersonController>();
    PrepareDroppedItem(player, true);
    LogInfo("{} dropped.", itemDetails.itemName);
    if (player)
        player->Object().Get<HeldItems>()->DeactivateAllItems();
}

} // namespace drennholt
