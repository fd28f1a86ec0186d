/*
 * Fills, empties and draws one place in the hot bar, and hands a click on its button to the
 * inventory.
 */
#include "game/items/ItemSlot.h"

#include "game/items/Inventory.h"

namespace drennholt {

void ItemSlot::OnCreate() {
    ClearSlot();
    slotButton->clicked.Connect(this, &ItemSlot::OnClicked);
}

void ItemSlot::OnClicked() {
    if (Inventory* inventory = Inventory::instance())
        inventory->Choose(*this);
}

void ItemSlot::PlaceItemSlot(const Item& item, int value, bool inLab) {
    // Keeps the address and no copy, so the item has to outlive its stay in the slot.
    itemInSlot = &item;
    itemValue = value;
    itemInLab = inLab;
    slotItemImage->sprite = item.itemIcon;
    slotItemImage->SetEnabled(true);
}

void ItemSlot::ClearSlot() {
    itemInSlot = nullptr;
    slotItemImage->sprite = {};
    slotItemImage->SetEnabled(false);
    DeselectSlot();
}

void ItemSlot::Show(const Sprite& frame, Vec3 scale) const {
    slotBody->sprite = frame;
    Object().SetLocalScale(scale);
}

} // namespace drennholt
