#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/ItemSlot.h"

namespace drennholt {

class ItemObject;

/// The local player's hot bar. Nothing of it is networked: an item leaves the session when it is picked up,
/// and is spawned again, with the value that it had, when it is dropped.
class Inventory : public Component, public Singleton<Inventory> {
public:
    /// Into the first empty slot, which it selects. False when there is none. An item that lay in the lab
    /// counts as brought in no more when it is put down there again.
    bool AddItem(const Item& item, int itemValue, bool itemInLab = false);

    /// Empties the selected slot if it holds that kind, or else the first that does.
    void RemoveItem(const Item& item);

    /// What a press on the slot does: one of the two below.
    void Choose(ItemSlot& slot);
    void SelectSlot(ItemSlot& slot);
    void SelectEmptySlot(ItemSlot& slot);

    // An item that cannot be spawned stays in its slot.

    void DropCurrentlySelected();
    /// The same, but a radio begins to play, on this peer.
    void DropCurrentlySelectedSong();
    void DropAllItems();

    void UseCurrentlySelected() const;

    /// The slot's item is being put down in the lab or on the sales counter. Unless it was in the lab
    /// already, it has been brought in: the contracts count it, once.
    void RecordExtraction(const ItemSlot& slot) const;

    bool IsFull() const;
    int CountOccupiedSlots() const;

    /// It may be none, or empty.
    ItemSlot* GetCurrentlySelectedSlot() const { return currentlySelectedSlot.Get(); }

    std::vector<Ref<ItemSlot>> itemSlots;
    /// Inactive, unless the upgrade adds it to the others.
    Ref<ItemSlot> extraSlot;

    /// Dims while nothing happens.
    Ref<CanvasGroup> canvasGroup;
    Ref<AudioSource> audioItem;

private:
    void OnCreate() override;
    void OnFrame() override;

    const Item* SelectedItem() const;
    ItemSlot* FirstSlotWith(const Item* item) const;
    void Highlight(ItemSlot& slot);
    void TurnWheel(float notches);
    void RestartFade();

    ItemObject* DropSelected();
    ItemObject* PutDown(const ItemSlot& slot, std::string_view action) const;
    void Report(std::string_view action, const Item& item, int value, bool success) const;

    Ref<ItemSlot> currentlySelectedSlot;
    Ref<SceneObject> dropButton;
    Tween fade;
};

} // namespace drennholt
