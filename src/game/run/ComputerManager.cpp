/*
 * Drives two screens of the lab: the computer, where a destination is chosen, and the shop. Using
 * the computer takes state authority over it, marks it as occupied in `RoundManager`, seats the
 * player and opens the panels; closing it clears the mark, frees the player and gives the
 * authority up. Both screens work in two steps: a selection is kept in members while a
 * confirmation is shown, and accepting checks the round's currency, charges it and carries the
 * choice out.
 */
#include "game/run/ComputerManager.h"

#include "engine/core/Log.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/TutorialManager.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

namespace {

// Real seconds, measured with unscaled time, so a slowed or paused game does not stretch the wait.
constexpr double kAuthorityBudgetSeconds = 2;
constexpr float kSeatSeconds = 0.1f;

// Panels that the scene leaves unset are skipped.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Null once the tutorial is done, so that callers need a single test.
TutorialManager* RunningTutorial() {
    TutorialManager* tutorial = TutorialManager::instance();
    return tutorial && !tutorial->didTutorial ? tutorial : nullptr;
}

} // namespace

// The lab computer.

void ComputerManager::OnCreate() {
    Receive(std::string(kInteractionMessage), &ComputerManager::Interaction);
    if (acceptButton)
        acceptButton->clicked.Connect(this, &ComputerManager::OnAccept);
    if (declineButton)
        declineButton->clicked.Connect(this, &ComputerManager::OnDecline);
    Show(panelComputer, false);
    RoundEvents& events = Service<RoundEvents>();
    events.roomLevelShown.Connect(this, &ComputerManager::ShowLevelText);
    events.roundReset.Connect(this, &ComputerManager::Unlock);
}

// More than a query: a true answer also shows the error while the portal is opening. It follows
// the round's `CheckOpen`, not `interactionLocked`, and without a round manager nothing is locked.
bool ComputerManager::IsLocked() const {
    const RoundManager* round = RoundManager::instance();
    if (!round || !round->CheckOpen())
        return false;
    ShowComputerInteractionErrorIfPortalOpening();
    return true;
}

std::string_view ComputerManager::PromptTerm() const {
    const RoundManager* round = RoundManager::instance();
    // The networked fields are read only after the access check has passed.
    const bool taken = round && round->CanAccessNetworkedState() && round->playerInComputer;
    return taken ? "Prompts/ComputerOccupied" : "Prompts/Computer";
}

void ComputerManager::Interaction() {
    const RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        return;
    // One occupant at the computer, the sales computer or the button is enough to refuse.
    // `interactionLocked` adds this peer's own press that is still waiting for authority.
    if (round->playerInComputer || round->playerInSalesComputer || round->playerInButton ||
        interactionLocked) {
        ShowComputerInteractionError();
        return;
    }
    if (HasStateAuthority())
        UseComputer();
    else if (!authorityRequest.IsRunning())
        authorityRequest = StartRoutine(RequestAuthority());
}

// Authority comes from the network some frames later, if at all, so the press is finished here and
// not in `Interaction`.
Routine ComputerManager::RequestAuthority() {
    // Held during the wait, so a second press gets the error and not a second request. Every way
    // out lowers it again, `UseComputer` doing so on success.
    interactionLocked = true;
    if (NetObject() && NetObject()->IsValid())
        NetObject()->RequestStateAuthority();
    const double deadline = Time().UnscaledNow() + kAuthorityBudgetSeconds;
    while (!HasStateAuthority() && Time().UnscaledNow() < deadline)
        co_await NextFrame();
    // Looked up afresh because the wait spans frames: the round manager may have gone, or somebody
    // else may have sat down meanwhile.
    const RoundManager* round = RoundManager::instance();
    if (!HasStateAuthority()) {
        interactionLocked = false;
        LogWarning("ComputerManager: failed to gain state authority for interaction.");
    } else if (round && !round->playerInComputer) {
        UseComputer();
    } else {
        interactionLocked = false;
    }
}

// Needs a round manager and state authority, which both callers have checked; the pointer is not
// tested here.
void ComputerManager::UseComputer() {
    interactionLocked = false;
    RoundManager* round = RoundManager::instance();
    round->SetPlayerInComputer(true);
    TeleportPlayerComputer();
    Show(panelComputer, true);
    // The panels are set one by one so that each visit opens on the main page, whatever the last
    // one left showing.
    Show(mainPanel, true);
    Show(levelSelectPanel, false);
    Show(panelConfirm, false);
    round->UpdateCurrencyText();
    if (TutorialManager* tutorial = RunningTutorial(); tutorial && round->IsSinglePlayer())
        tutorial->usedComputer = true;
}

void ComputerManager::TeleportPlayerComputer() {
    StartRoutine(SeatPlayer());
}

// Glides the local player into the seat, then switches to typing. With no player or no seat in the
// scene, nobody is moved.
Routine ComputerManager::SeatPlayer() {
    Ref<FirstPersonController> player = LocalCharacter();
    const RoundManager* round = RoundManager::instance();
    if (!player || !round || !round->useComputerTransform)
        co_return;
    player->isTeleporting = true;
    // Off while the position is written directly, so that the controller does not work against the
    // glide.
    player->characterController->SetEnabled(false);
    const Vec3 from = player->Object().Position();
    const Quat fromTurn = player->Object().Rotation();
    const Vec3 to = round->useComputerTransform->Position();
    const Quat toTurn = round->useComputerTransform->Rotation();
    LogInfo("Teleporting player to ({}, {}, {})", to.x, to.y, to.z);
    auto* transform = player->Object().Get<NetworkTransform>();
    // The player can vanish between frames, so the reference is tested at every step and once more
    // after the loop. With frames of 0.04 s, t runs 0.4, 0.8 and then 1, clamped from 1.2.
    for (float elapsed = 0; elapsed < kSeatSeconds && player;) {
        elapsed += Time().Delta();
        const float t = Clamp01(elapsed / kSeatSeconds);
        player->Object().SetPosition(Lerp(from, to, t));
        player->Object().SetRotation(glm::slerp(fromTurn, toTurn, t));
        co_await NextFrame();
    }
    if (!player)
        co_return;
    player->Object().SetPosition(to);
    player->Object().SetRotation(toTurn);
    // The pointer was fetched before the loop and belongs to the player's object, so it may be
    // used only now that the player is known to be there still.
    if (transform)
        transform->Teleport(to, toTurn);
    player->isTeleporting = false;
    player->TypingSystem(true);
}

void ComputerManager::OpenLevelChoose(bool active) {
    if (IsLocked())
        return;
    if (audioS && audioClick)
        audioS->PlayOneShot(audioClick);
    Show(levelSelectPanel, active);
    Show(mainPanel, !active);
}

void ComputerManager::SelectLevel(RoomLevel level) {
    if (IsLocked())
        return;
    // The level serves as an index, so `kLevels` must follow the order of `RoomLevel` and have an
    // entry for every value passed in.
    const LevelChoice& choice = kLevels[static_cast<std::size_t>(level)];
    selectedRoom = level;
    // Test mode makes the stored cost 0, so the confirmation shows 0 and accepting charges 0.
    levelCost = testMode ? 0 : choice.cost;
    ShowConfirmation(choice.name, levelCost);
}

void ComputerManager::ShowConfirmation(std::string_view levelName, int cost) {
    if (IsLocked())
        return;
    if (levelText) {
        levelText->SetParameter("levelName", std::string(levelName));
        levelText->SetParameter("cost", std::to_string(cost));
        levelText->SetTerm("PortalConfirmationMessage");
    }
    ShowAcceptDecline(true);
}

// The confirmation and the level list trade places, which is why accepting and declining both lead
// back to the list.
void ComputerManager::ShowAcceptDecline(bool active) {
    Show(panelConfirm, active);
    Show(levelSelectPanel, !active);
}

void ComputerManager::OnAccept() {
    if (IsLocked())
        return;
    RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        return;
    // Affordability is judged here and not at selection, so a level that is too dear can still be
    // opened to see its price. Exactly enough passes: 500 pays for 500. A refusal leaves the
    // confirmation open.
    if (round->currentCurrency < levelCost) {
        LogInfo("Not enough currency to lock this level.");
        return;
    }
    round->ChargePlayer(levelCost);
    round->SetSelectedRoom(selectedRoom);
    SetLevelTextRpc(selectedRoom);
    ShowAcceptDecline(false);
}

void ComputerManager::OnDecline() {
    ShowAcceptDecline(false);
}

// Labels must be in the order of `RoomLevel`. A level beyond the last label hides them all.
void ComputerManager::ShowLevelText(RoomLevel level) {
    for (std::size_t index = 0; index < levelLabels.size(); ++index)
        Show(levelLabels[index], static_cast<RoomLevel>(index) == level);
}

void ComputerManager::ClosePanel() {
    if (TutorialManager* tutorial = RunningTutorial())
        tutorial->leftComputer = true;
    if (RoundManager* round = RoundManager::instance())
        round->SetPlayerInComputer(false);
    Show(panelComputer, false);
    // The character may already be gone; the mark and the panel have been cleared by then in any
    // case.
    if (FirstPersonController* player = LocalCharacter()) {
        player->TypingSystem(false);
        player->ActivateController();
    }
    interactionLocked = false;
    // Authority is given up last, after the computer has been marked as free. A single-player
    // session has nobody to pass it to.
    if (Runner() && !Runner()->IsSinglePlayer() && HasStateAuthority() && NetObject()->IsValid())
        NetObject()->ReleaseStateAuthority();
}

void ComputerManager::Unlock() {
    interactionLocked = false;
    Show(panelComputer, false);
}

// The round manager reports the error when there is one; the beep is the fallback.
void ComputerManager::ShowComputerInteractionError() const {
    if (RoundManager* round = RoundManager::instance())
        round->ShowComputerInteractionError();
    else if (declineBeep)
        declineBeep->Play();
}

void ComputerManager::ShowComputerInteractionErrorIfPortalOpening() const {
    const RoundManager* round = RoundManager::instance();
    if (round && round->CanAccessNetworkedState() && round->portalOpening)
        ShowComputerInteractionError();
}

// The shop.

std::string ShopRowText(const ShopItem& item) {
    // An item whose code translates to "Lamp" and that costs 40 reads "Lamp - $ 40".
    return fmt::format("{} - $ {}", Translate(item.itemCode), item.itemPrice);
}

void ShopManager::OnCreate() {
    if (acceptPurchase)
        acceptPurchase->clicked.Connect(this, &ShopManager::OnAcceptBuy);
    if (declinePurchase)
        declinePurchase->clicked.Connect(this, &ShopManager::OnDeclineBuy);
    Show(purchasePanel, false);
}

// The handler keeps the item's address, so the item must outlive the button's connection.
void ShopManager::BindRow(Button& button, const ShopItem& item) {
    button.clicked.Connect(this, [this, &item] { BuyItem(&item); });
}

void ShopManager::Track(std::string_view action, const ShopItem* item, bool success) const {
    const RoundManager* round = RoundManager::instance();
    // When the round's state cannot be read, the event is still sent, with 0 as the money.
    const int money = round && round->CanAccessNetworkedState() ? round->currentCurrency.Get() : 0;
    FirebasePlayerAnalytics::TrackShopEvent(action, item ? std::string_view(item->itemCode) : "unknown",
                                            item ? item->itemPrice : 0, money, success);
}

void ShopManager::BuyItem(const ShopItem* item) {
    const RoundManager* round = RoundManager::instance();
    // Refused before anything changes: the panels and an earlier selection stay as they are.
    if (round && round->salesAreaOpen()) {
        LogInfo("Cannot buy sales open");
        Track("blocked_sales_open", item, false);
        return;
    }
    Track("selected", item, true);
    Show(purchasePanel, true);
    Show(shopPanel, false);
    if (descriptionBuy && item) {
        descriptionBuy->SetParameter("itemName", Translate(item->itemCode));
        descriptionBuy->SetParameter("cost", std::to_string(item->itemPrice));
        descriptionBuy->SetTerm("ShopConfirmationMessage");
    }
    // A pointer and not a copy, so the item has to stay alive until the purchase is accepted or
    // declined.
    itemToBuy = item;
}

void ShopManager::OnAcceptBuy() {
    if (!itemToBuy) {
        Track("accepted_missing_item", nullptr, false);
        return;
    }
    RoundManager* round = RoundManager::instance();
    // After a refusal the item stays selected and the confirmation open, so the player can accept
    // again with more money, or decline.
    if (!round || !round->CanAccessNetworkedState() || round->currentCurrency < itemToBuy->itemPrice) {
        LogInfo("Not enough currency to buy this item.");
        Track("purchase_failed", itemToBuy, false);
        return;
    }
    round->ChargePlayer(itemToBuy->itemPrice);
    // The runner spawns from a registered template, which is found through the prefab's kind.
    const Template* prefab =
        Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(itemToBuy->itemPrefab));
    // The list is tested first because a point is picked from it on the next line.
    if (!boughtItemSpawnPosition.empty() && prefab && Runner()) {
        const SceneObject& point = *Rng().Pick(boughtItemSpawnPosition);
        // Delivered into the lab, where it stays from round to round until somebody takes it out.
        if (const auto delivered = Runner()->Spawn(*prefab, point.Position(), point.Rotation()))
            if (auto* item = delivered->Object().Get<ItemObject>())
                item->itemInLab = true;
    }
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordInRunShopItemBought(itemToBuy->itemCode);
    Show(shopPanel, true);
    Show(purchasePanel, false);
    // Comes before the selection is cleared, since the event takes its code and price from it.
    Track("purchased", itemToBuy, true);
    itemToBuy = nullptr;
    if (shopAudio && purchaseBeep)
        shopAudio->PlayOneShot(purchaseBeep);
}

void ShopManager::OnDeclineBuy() {
    // Success here means that the choice went through, not that something was bought.
    Track("declined", itemToBuy, true);
    Show(shopPanel, true);
    Show(purchasePanel, false);
    itemToBuy = nullptr;
}

} // namespace drennholt
