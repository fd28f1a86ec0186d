/*
 * Runs the lab's side of selling: opening the sales room, laying items out and pressing the button
 * that sells them. The computer checks a press locally, then asks its state authority, which flips
 * areaOpen, tells the round controller and has every peer move its own door. The counter swaps the
 * held item for a networked one flagged inSaleArea, the flag by which SaleManager finds its loot.
 * The button passes its press to SaleManager and separately plays its motion. The round
 * controller's flags tie the computer to the rest of the lab.
 */
#include "game/run/SalesArea.h"

#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "game/items/Inventory.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleManager.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

// The sales computer.

void SalesAreaManager::OnCreate() {
    Receive(std::string(kInteractionMessage), &SalesAreaManager::Interaction);
    if (toMoveObject)
        closedPosition = toMoveObject->Position();
    if (acceptButton)
        acceptButton->clicked.Connect(this, &SalesAreaManager::OnAccept);
    if (declineButton)
        declineButton->clicked.Connect(this, &SalesAreaManager::OnDecline);
    if (panelComputer)
        panelComputer->SetActive(false);
    Service<RoundEvents>().roundReset.Connect(this, &SalesAreaManager::OnRoundReset);
}

// Needs a round controller: it is dereferenced unchecked, so test for one first, as Interaction
// does.
bool SalesAreaManager::LabIsBusy() const {
    const RoundManager& round = *RoundManager::instance();
    return round.playerInSalesComputer || round.playerInComputer || round.playerInButton;
}

void SalesAreaManager::Interaction() {
    RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState() || !IsSpawned())
        return;
    // Comes before the open test, so while someone is at a computer or the button the area cannot
    // be closed from here either.
    if (LabIsBusy()) {
        ShowSalesInteractionError();
        return;
    }
    if (round->salesAreaOpen()) {
        RequestCloseAreaRPC();
        return;
    }
    // Marks the computer as in use while the confirmation is up. Each way out of the panel has to
    // clear this again, which CloseComputerSales does.
    round->SetPlayerSalesComputer(true);
    if (panelComputer)
        panelComputer->SetActive(true);
}

void SalesAreaManager::OnAccept() {
    RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        return;
    // The panel stays up after the error, so the player can accept again once the portal is shut,
    // or decline.
    if (round->portalOpen || round->portalOpening) {
        ShowSalesInteractionError();
        return;
    }
    if (tutorial)
        return;
    round->SetPlayerSalesComputer(false);
    RequestOpenAreaRPC();
    CloseComputerSales();
}

void SalesAreaManager::OnDecline() {
    CloseComputerSales();
}

// Two accepted confirmations may both arrive; the second finds areaOpen set and does nothing. The
// round controller's own flag is set along with it, because Interaction reads that one to choose
// between opening and closing.
void SalesAreaManager::OpenArea() {
    if (areaOpen)
        return;
    areaOpen = true;
    RoundManager::instance()->SetOpenSalesArea(true);
    OpenSalesDoor();
}

void SalesAreaManager::CloseArea() {
    // A second press that was on its way when the first closed the area finds it closed.
    if (!areaOpen)
        return;
    areaOpen = false;
    RoundManager& round = *RoundManager::instance();
    // Reached only past the areaOpen test, so one opening ends one day however many presses
    // arrive.
    DecreaseDay();
    round.SetPlayerSalesComputer(false);
    round.SetOpenSalesArea(false);
    CloseSalesDoor();
}

// The round's reset closes the area with the round controller's flag, but ends no day: otherwise the area
// could never open again.
void SalesAreaManager::OnRoundReset() {
    if (!IsSpawned() || !HasStateAuthority() || !areaOpen)
        return;
    areaOpen = false;
    CloseSalesDoor();
}

// Serves as the public call and as the handler of its own request: elsewhere it sends the RPC,
// which runs this same method on the authority and there takes the first branch. The two door
// methods below work alike.
void SalesAreaManager::DecreaseDay() {
    if (HasStateAuthority()) {
        if (RoundManager* round = RoundManager::instance())
            round->DecreaseDayRpc();
    } else {
        RequestDecreaseDayRPC();
    }
}

void SalesAreaManager::OpenSalesDoor() {
    if (HasStateAuthority())
        DoorOpenRPC();
    else
        RequestOpenDoorRPC();
}

void SalesAreaManager::CloseSalesDoor() {
    if (HasStateAuthority())
        DoorCloseRPC();
    else
        RequestCloseDoorRPC();
}

void SalesAreaManager::DoorOpenLocal() {
    MoveDoor(true);
}

void SalesAreaManager::DoorCloseLocal() {
    MoveDoor(false);
}

void SalesAreaManager::MoveDoor(bool open) {
    if (audioSource)
        audioSource->Play();
    if (!toMoveObject)
        return;
    // Between two fixed places, so that a repeated or crossed move cannot walk the door out of its frame.
    KillTweens(toMoveObject);
    // A door closed at x 2 with a moveValue of 3 heads for 5 when opening and for 2 when closing,
    // wherever it was when the move began.
    TweenTo(PositionOf(toMoveObject), open ? closedPosition + moveValue : closedPosition, duration)
        .Eased(easeType);
}

// Runs on every peer, and each moves its own player alone. The door goes first, so it shuts even
// where there is no local character.
void SalesAreaManager::OnDoorClose() {
    MoveDoor(false);
    FirstPersonController* player = LocalCharacter();
    if (!player) {
        LogError("Player object not found or not controlled by this client.");
        return;
    }
    // Whoever is in the sales room, the doorway included, and nobody else.
    const RoundManager* round = RoundManager::instance();
    if (player->HasInputAuthority() && player->playerInSalesArea && round && round->playerSpawnArea)
        player->TeleportSelf(*round->playerSpawnArea);
}

void SalesAreaManager::CloseComputerSales() {
    if (RoundManager* round = RoundManager::instance())
        round->SetPlayerSalesComputer(false);
    if (panelComputer)
        panelComputer->SetActive(false);
}

void SalesAreaManager::ShowSalesInteractionError() const {
    if (RoundManager* round = RoundManager::instance())
        round->ShowSalesInteractionError();
}

// The sale counter.

void SaleAreaInteract::OnCreate() {
    Receive(std::string(kInteractionMessage), &SaleAreaInteract::Interaction);
    Service<ItemEvents>().saleCounterPressed.Connect(this, &SaleAreaInteract::Interaction);
    // Looked up once; if there is none at creation, Interaction does nothing.
    saleManager = World().Find<SaleManager>();
}

namespace {

// Null for no inventory, no selected slot or an empty slot alike, so callers need a single test.
ItemSlot* HeldSlot() {
    Inventory* inventory = Inventory::instance();
    ItemSlot* slot = inventory ? inventory->GetCurrentlySelectedSlot() : nullptr;
    return slot && slot->itemInSlot ? slot : nullptr;
}

} // namespace

std::string_view SaleAreaInteract::PromptTerm() const {
    return HeldSlot() ? kPlaceTerm : "Prompts/SaleCounterEmpty";
}

void SaleAreaInteract::Interaction() {
    // Without the test for an empty list, the draw below would have no index to give. With 3 spawn
    // points it gives 0, 1 or 2.
    if (!saleManager || saleManager->isProcessingSale || saleAreaSpawns.empty())
        return;
    ItemSlot* slot = HeldSlot();
    if (!slot)
        return;
    const Item& item = *slot->itemInSlot;
    const Template* prefab = item.Prefab();
    const SceneObject* spawn =
        saleAreaSpawns[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(saleAreaSpawns.size())))]
            .Get();
    if (!prefab || !spawn || !Runner())
        return;
    // Shifts each item by up to 0.1 along x and z, so that items laid at the same point do not
    // coincide exactly.
    Vec3 point = spawn->Position();
    point.x += Rng().Range(-0.1f, 0.1f);
    point.z += Rng().Range(-0.1f, 0.1f);

    const Ref<NetworkObject> spawned = Runner()->Spawn(*prefab, point);
    ItemObject* placed = spawned ? spawned->Object().Get<ItemObject>() : nullptr;
    // Up to here the hot bar is untouched, so a failed spawn costs the player nothing.
    if (!placed)
        return;
    // The sale prices an item by currentItemValue, so the value the slot carried has to move to
    // the new object.
    placed->currentItemValue = slot->itemValue;
    placed->UpdatePrefabIndicator(slot->itemValue);
    placed->inSaleArea = true;
    // It lies in the lab until it is sold, however many rounds that takes.
    placed->itemInLab = true;
    if (const FirstPersonController* player = LocalCharacter())
        if (auto* hands = player->Object().Get<HeldItems>())
            hands->DeactivateAllItems();
    // Straight from a level to the counter is into the lab too.
    Inventory::instance()->RecordExtraction(*slot);
    // Comes last, so that RecordExtraction still gets the slot with the item in it.
    Inventory::instance()->RemoveItem(item);
}

// The push button.

void ButtonmoveMultiplayer::OnCreate() {
    Receive(std::string(kInteractionMessage), &ButtonmoveMultiplayer::Interaction);
    if (toMoveObject)
        restPosition = toMoveObject->LocalPosition();
}

void ButtonmoveMultiplayer::Interaction() {
    if (duringInteraction)
        return;
    // Apart from the button's motion: during a running sale DoSale ignores the press, yet the
    // button still moves.
    if (isSalesButton)
        if (SaleManager* sale = SaleManager::instance())
            sale->DoSale();
    if (HasStateAuthority())
        InteractionRpc();
    else
        RPCRequestButtonInteraction();
}

void ButtonmoveMultiplayer::InteractionRpc() {
    // Tested again here because requests from several peers can arrive during one press.
    if (duringInteraction)
        return;
    duringInteraction = true;
    if (audioSource && interactionSound)
        audioSource->PlayOneShot(interactionSound);
    // With nothing to move, no sequence runs and no callback clears the flag; left set, it would
    // block each later press. Otherwise it clears after both moves, 2 seconds with a duration of
    // 1.
    if (!toMoveObject) {
        duringInteraction = false;
        return;
    }
    // In and out again, from where it rests.
    Sequence(toMoveObject)
        .Append(TweenTo(LocalPositionOf(toMoveObject), restPosition + moveValue, duration).Eased(easeType))
        .Append(TweenTo(LocalPositionOf(toMoveObject), restPosition, duration).Eased(easeType))
        .AppendCallback([this] { duringInteraction = false; });
}

} // namespace drennholt
