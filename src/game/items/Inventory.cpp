/*
 * Keeps the local player's item slots, the selection among them and the fading of the bar. AddItem
 * fills a slot and selects it, and selecting a filled slot also puts its item in the player's
 * hand. Both ways of dropping go through PutDown, which spawns the item in the world while the
 * slot still holds it; the caller empties the slot only when that succeeded, so a failed spawn
 * loses nothing. PutDown also reports what is brought into the lab, reading the slot's value and
 * lab flag, which is why clearing must come last.
 */
#include "game/items/Inventory.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "game/player/hands/HeldItems.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/UpgradeLevels.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

// The bar reaches its idle alpha 8.5 seconds after the last restart: 8 of waiting and 0.5 of
// fading.
constexpr float kFadeDelay = 8;
constexpr float kFadeSeconds = 0.5f;
constexpr float kIdleAlpha = 0.4f;

template <class T>
T* OfLocalPlayer() {
    const NetworkRunner* runner = NetworkRunner::instance();
    if (!runner) {
        LogError("Inventory: the session runner is not initialized.");
        return nullptr;
    }
    // Null when there is no player object or it lacks the component, so callers check the result.
    const Ref<NetworkObject> player = runner->LocalPlayerObject();
    return player ? player->Object().Get<T>() : nullptr;
}

void EmptyHand() {
    if (auto* hand = OfLocalPlayer<HeldItems>())
        hand->DeactivateAllItems();
}

/// Dying or dead: what they hold has fallen from their hands, and they put nothing down until they live
/// again.
bool LocalPlayerIsOut() {
    const NetworkRunner* runner = NetworkRunner::instance();
    const Ref<NetworkObject> player = runner ? runner->LocalPlayerObject() : nullptr;
    const auto* status = player ? player->Object().Get<PlayerMatchStatus>() : nullptr;
    // Without a runner, a player or a spawned status this is false, and dropping is not held back.
    return status && status->IsSpawned() && !status->IsAlive();
}

std::string_view AnalyticsId(const Item& item) {
    return IsBlank(item.Id()) ? "unknown" : std::string_view(item.Id());
}

void PlaySong(const ItemObject& radio) {
    const std::vector<AudioClipPtr>& songs = radio.itemDetails.musicBoxSongs;
    auto* speaker = radio.Object().Get<AudioSource>();
    if (speaker && !songs.empty())
        speaker->Play(Rng().Pick(songs), true);
    else
        LogWarning("MusicRadio: no songs are assigned, or the audio source is missing.");
}

} // namespace

void Inventory::OnCreate() {
    BecomeInstance();
    dropButton = World().FindTagged(kDropButtonTag);
    // Appended at the end, the extra slot is the last to be filled and the last before the wheel
    // goes round.
    if (extraSlot && UpgradeLevel("inventorysize") == 1) {
        extraSlot->Object().SetActive(true);
        itemSlots.push_back(extraSlot);
    }
    Service<PlayerEvents>().killed.Connect(this, &Inventory::DropAllItems);
}

void Inventory::OnFrame() {
    if (const float notches = Controls().Wheel(); notches != 0)
        TurnWheel(notches);
    if (dropButton)
        dropButton->SetActive(SelectedItem() != nullptr);
}

const Item* Inventory::SelectedItem() const {
    return currentlySelectedSlot ? currentlySelectedSlot->itemInSlot : nullptr;
}

ItemSlot* Inventory::FirstSlotWith(const Item* item) const {
    // Kinds are compared by address, not by code. Passing null finds the first empty slot, which
    // is how AddItem uses it.
    for (const Ref<ItemSlot>& slot : itemSlots)
        if (slot && slot->itemInSlot == item)
            return slot.Get();
    return nullptr;
}

int Inventory::CountOccupiedSlots() const {
    return static_cast<int>(
        std::ranges::count_if(itemSlots, [](const Ref<ItemSlot>& slot) { return slot && slot->itemInSlot; }));
}

bool Inventory::IsFull() const {
    // A bar with no slots at all does not count as full.
    return !itemSlots.empty() && CountOccupiedSlots() == std::ssize(itemSlots);
}

bool Inventory::AddItem(const Item& item, int itemValue, bool itemInLab) {
    ItemSlot* slot = FirstSlotWith(nullptr);
    if (slot) {
        slot->PlaceItemSlot(item, itemValue, itemInLab);
        SelectSlot(*slot);
    } else {
        LogInfo("Inventory is full! Item not added.");
        FirebasePlayerAnalytics::TrackInventoryFull(AnalyticsId(item), itemValue,
                                                    static_cast<int>(itemSlots.size()));
    }
    // Sent after the slot is filled, so the occupied count includes the new item: the first pickup
    // reports 1.
    Report("pickup", item, itemValue, slot != nullptr);
    return slot != nullptr;
}

void Inventory::RemoveItem(const Item& item) {
    if (ItemSlot* slot = SelectedItem() == &item ? currentlySelectedSlot.Get() : FirstSlotWith(&item))
        slot->ClearSlot();
    // The selection stays where it was, so the selected slot may now be empty; SelectedItem then
    // gives null.
    RestartFade();
}

void Inventory::Choose(ItemSlot& slot) {
    if (slot.itemInSlot) {
        SelectSlot(slot);
    } else {
        SelectEmptySlot(slot);
        LogDebug("No item");
    }
}

void Inventory::SelectSlot(ItemSlot& slot) {
    Highlight(slot);
    RestartFade();
    // An empty slot is highlighted, but the hand keeps what it shows. SelectEmptySlot is the one
    // that clears the hand.
    if (!slot.itemInSlot)
        return;
    audioItem->PlayOneShot(slot.itemInSlot->grabSFX);
    if (auto* hand = OfLocalPlayer<HeldItems>())
        hand->ActivateItem(slot.itemInSlot->itemCode);
}

void Inventory::SelectEmptySlot(ItemSlot& slot) {
    Highlight(slot);
    EmptyHand();
}

void Inventory::Highlight(ItemSlot& slot) {
    // Every slot is deselected first, so that only one is ever left marked.
    for (const Ref<ItemSlot>& other : itemSlots)
        if (other)
            other->DeselectSlot();
    currentlySelectedSlot = slot;
    slot.SelectSlot();
}

/// Towards the player is to the right, and it goes round.
void Inventory::TurnWheel(float notches) {
    const auto count = std::ssize(itemSlots);
    if (count == 0)
        return;
    const auto selected = std::ranges::find(itemSlots, currentlySelectedSlot) - itemSlots.begin();
    // With four slots, a turn towards the player from slot 3 gives (3 + 1) % 4 = 0, and away from
    // slot 0 gives (0 + 3) % 4 = 3. Adding count - 1 steps back without going negative. When the
    // selection is not in the list, find gives count and the wheel starts at slot 0.
    const auto next = selected == count ? 0 : (selected + (notches < 0 ? 1 : count - 1)) % count;
    if (const Ref<ItemSlot>& slot = itemSlots[next]; slot && slot->slotButton->IsInteractable())
        Choose(*slot);
}

void Inventory::RestartFade() {
    // The old tween has to go first, or it would go on dimming the bar that was just lit.
    fade.Kill();
    canvasGroup->alpha = 1;
    fade = TweenTo(AlphaOf(canvasGroup), kIdleAlpha, kFadeSeconds).Eased(Ease::Linear).Delayed(kFadeDelay);
}

void Inventory::DropCurrentlySelected() {
    DropSelected();
}

void Inventory::DropCurrentlySelectedSong() {
    const ItemObject* dropped = DropSelected();
    if (dropped && dropped->itemDetails.itemCode == kMusicRadioCode)
        PlaySong(*dropped);
}

ItemObject* Inventory::DropSelected() {
    if (LocalPlayerIsOut())
        return nullptr;
    const Item* item = SelectedItem();
    if (!item) {
        LogInfo("No item to drop!");
        return nullptr;
    }
    LogInfo("Dropping item: {}", item->itemName);
    // The item pointer refers to the kind and not to the slot's contents, so its sound can still
    // be read after the drop.
    ItemObject* dropped = PutDown(*currentlySelectedSlot, "drop");
    if (dropped) {
        audioItem->PlayOneShot(item->dropSFX);
        RemoveItem(*item);
    }
    return dropped;
}

void Inventory::DropAllItems() {
    // Does not ask LocalPlayerIsOut, which would refuse a player who has just been killed. It
    // clears the slot directly because RemoveItem goes by kind and prefers the selected slot: with
    // the same kind in slots 0 and 2 and slot 2 selected, putting down slot 0 would empty slot 2.
    for (const Ref<ItemSlot>& slot : itemSlots)
        if (slot && slot->itemInSlot && PutDown(*slot, "drop_all"))
            slot->ClearSlot();
}

/// Leaves the slot as it is. None when nothing could be spawned.
ItemObject* Inventory::PutDown(const ItemSlot& slot, std::string_view action) const {
    // The slot must hold an item; both callers check that before the call.
    const Item& item = *slot.itemInSlot;
    const auto* player = OfLocalPlayer<FirstPersonController>();
    const Template* prefab = item.Prefab();
    if (!player || !prefab)
        return nullptr;
    const Ref<NetworkObject> spawned = player->Runner()->Spawn(*prefab, player->itemDropPosition->Position());
    if (!spawned)
        return nullptr;

    auto* dropped = spawned->Object().Get<ItemObject>();
    dropped->PrepareDroppedItem(player, false);
    dropped->currentItemValue = slot.itemValue;
    // The sales room is not the lab, but what lies there has been brought in all the same.
    const bool inLab = player->playerInLab || player->playerInSalesArea;
    if (inLab) {
        dropped->itemInLab = true;
        // Sent for each item put down here, even one that was already in the lab; RecordExtraction
        // does its own filtering.
        Service<ItemEvents>().extracted(item, slot.itemValue);
        RecordExtraction(slot);
    }
    // In the lab or sales room the given action is replaced. The slot is still full at this point,
    // so the occupied count includes the item being dropped.
    Report(inLab ? "extract_drop" : action, item, slot.itemValue, true);
    EmptyHand();
    return dropped;
}

void Inventory::RecordExtraction(const ItemSlot& slot) const {
    // What never left the lab, and what has been brought in already, is not brought in again.
    if (!slot.itemInSlot || slot.itemInLab)
        return;
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance()) {
        std::string levelId;
        // Listeners write their answer into levelId through the reference, so it has to be filled
        // in by the time this call returns.
        Service<ItemEvents>().levelIdWanted(levelId);
        contracts->RecordItemExtractedOrSold(slot.itemInSlot->Id(), 1, slot.itemValue, levelId);
    }
}

void Inventory::UseCurrentlySelected() const {
    if (const Item* item = SelectedItem())
        LogInfo("Using item: {}", item->itemName);
    else
        LogInfo("No item to use!");
}

void Inventory::Report(std::string_view action, const Item& item, int value, bool success) const {
    FirebasePlayerAnalytics::TrackInventoryItem(action, AnalyticsId(item), value, success,
                                                CountOccupiedSlots(), static_cast<int>(itemSlots.size()));
}

} // namespace drennholt
