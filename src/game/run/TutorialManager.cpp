/*
 * Runs the tutorial as a single routine that awaits its steps one after another. A step shows its
 * pop-ups and pointers, waits for a flag or for the player's movement, and reports its completion.
 * The flags are polled; some are raised by events connected in `OnCreate`, others by components
 * such as the return trigger. The `spawnedAlone` event starts the routine unless the stored key
 * already reads 1. That key is written only after the portal has been opened, so a tutorial left
 * halfway begins again at its first step.
 */
#include "game/run/TutorialManager.h"

#include "engine/core/Log.h"
#include "game/items/Item.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/NotificationManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SalesArea.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "platform/preferences/Preferences.h"

#include <cmath>

namespace drennholt {

namespace {

constexpr float kPop = 0.5f;
constexpr float kLookDegrees = 10;
constexpr float kWalkMetres = 1;

void PopIn(const Ref<SceneObject>& element) {
    NotificationManager::PopInUIElement(element, kPop, Ease::OutBounce);
}
void PopOut(const Ref<SceneObject>& element) {
    NotificationManager::PopOutUIElement(element, kPop, Ease::InBack);
}

// A reference that the scene leaves empty is skipped, so the steps need not check each element.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

bool IsShown(const Ref<SceneObject>& object) {
    return object && object->IsActiveSelf();
}

bool Completed() {
    return Prefs().GetInt(kTutorialPrefKey) == 1;
}

} // namespace

float TurnAngle(Quat from, Quat to) {
    // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
    // turn. The cap at 1 keeps a rounding error from taking `acos` out of its domain, which would
    // give NaN.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    // The dot is the cosine of half the angle, hence the doubling: 0.9962 is the cosine of 5
    // degrees and gives a turn of 10. A dot above 0.999999, a turn of less than about 0.16
    // degrees, counts as none.
    return dot > 0.999999f ? 0 : glm::degrees(2 * std::acos(dot));
}

void TutorialManager::OnCreate() {
    BecomeInstance();
    didTutorial = Completed();
    for (const Ref<SceneObject>& each :
         {popUpTutorialScreen, popUpTutorialWalk, popUpTutorialComputer, popUpScan, sellItemPopup,
          popUpButtonPortal, fingerRight, fingerLeft, fingerScan, computerLocator, locatorSales,
          locatorSalesButton, buttonPortal})
        Show(each, false);
    Service<PlayerEvents>().spawnedAlone.Connect(this, &TutorialManager::StartTutorial);
    ItemEvents& items = Service<ItemEvents>();
    // The handlers can raise their flags but never clear them, and while `didTutorial` is set the
    // scans and pick-ups of ordinary play leave them as they are.
    items.scanned.Connect(this, [this] { hasScanned = hasScanned || !didTutorial; });
    items.pickUpStarted.Connect(this, [this] { almondPick = almondPick || !didTutorial; });
    Service<RoundEvents>().portalDoorOpened.Connect(this, [this] { openedPortal = true; });
}

void TutorialManager::Report(std::string_view step, std::string_view action) const {
    FirebasePlayerAnalytics::TrackTutorialEvent(step, action);
}

void TutorialManager::StartTutorial(FirstPersonController& player) {
    // The preference is read again at the spawn, as it may have been written since `OnCreate`.
    if (Completed())
        didTutorial = true;
    if (didTutorial)
        return;
    playerReference = &player;
    Report("start", "started");
    // Both stay locked through the routine's first second; `LookAround` frees the camera and
    // `WalkToTheComputer` the legs.
    player.canWalk = player.canMoveCamera = false;
    // The networked flag is touched only while the round's state can be accessed. It is cleared
    // again once the sale is done.
    if (RoundManager* round = RoundManager::instance(); round && round->CanAccessNetworkedState())
        round->portalOpening = true;
    StartRoutine(Steps());
}

Routine TutorialManager::Steps() {
    co_await Seconds(1);
    // The player may have gone during the wait, and `LookAround` uses the reference at once.
    if (!playerReference)
        co_return;
    co_await LookAround();
    co_await WalkToTheComputer();
    co_await ScanAndPickUp();
    co_await SellIt();
    co_await UnlockThePortal();
}

// 1. Look around.
Task<void> TutorialManager::LookAround() {
    playerReference->canMoveCamera = true;
    PopIn(popUpTutorialScreen);
    Show(fingerRight, true);
    // The turn is measured from this rotation. The position is for the next step, whose metre of
    // walking therefore counts from here.
    initialCameraRotation = playerReference->playerCamera->Object().Rotation();
    initialPlayerPosition = playerReference->Object().Position();

    co_await Until([this] {
        return !playerReference || TurnAngle(playerReference->playerCamera->Object().Rotation(),
                                             initialCameraRotation) > kLookDegrees;
    });
    hasCameraMoved = true;
    Report("look", "complete");
    Show(fingerRight, false);
    PopOut(popUpTutorialScreen);
    co_await Seconds(0.5);
}

// 2. Walk, and use the computer.
Task<void> TutorialManager::WalkToTheComputer() {
    playerReference->canWalk = playerReference->canMoveCamera = true;
    PopIn(popUpTutorialWalk);
    Show(computerLocator, true);
    co_await NextFrame();
    Show(fingerLeft, true);
    bool walked = false;
    // Only `usedComputer` ends this loop. The walk is a side goal, checked about every 0.2 s, and
    // `walked` keeps it from being reported twice.
    while (!usedComputer) {
        if (!walked && playerReference &&
            Distance(playerReference->Object().Position(), initialPlayerPosition) > kWalkMetres) {
            walked = true;
            Show(fingerLeft, false);
            Report("walk", "complete");
            PopOut(popUpTutorialWalk);
            co_await Seconds(0.6);
            continue;
        }
        Show(computerLocator, true);
        co_await Seconds(0.2);
        co_await NextFrame();
    }
    Show(computerLocator, false);
    Report("computer", "complete");
    PopIn(popUpTutorialComputer);
    // The pop-up keeps its 4.5 s even if the player leaves the computer sooner; `leftComputer`
    // stays set, so the wait below then ends at once.
    co_await Seconds(4.5);
    PopOut(popUpTutorialComputer);

    // 3. Leave the computer.
    co_await Until([this] { return leftComputer; });
    PopOut(popUpTutorialComputer);
    co_await Seconds(0.6);
}

// 4. Scan, and pick something up.
Task<void> TutorialManager::ScanAndPickUp() {
    PopIn(popUpScan);
    Show(fingerScan, true);
    const NetworkRunner* runner = NetworkRunner::instance();
    const Item* almond = Item::Find(almondWaterPrefab);
    // Without a runner, a known item with a prefab, or a place to put it, nothing is spawned, and
    // the step waits for a pick-up all the same. The handler does not look at which item was
    // taken, so another one also ends the wait.
    if (runner && almond && almond->Prefab() && almondSpawnPosition)
        // It lies in the lab, like the bench's things.
        if (const auto spawned = NetworkRunner::instance()->Spawn(
                *almond->Prefab(), almondSpawnPosition->Position(), almondSpawnPosition->Rotation()))
            spawned->Object().Get<ItemObject>()->itemInLab = true;
    // Scanning does not end the step. It only takes away its own pop-up and pointer, and
    // `scanDouble` limits that to one time.
    while (!almondPick) {
        if (hasScanned && !scanDouble) {
            scanDouble = true;
            PopOut(popUpScan);
            Show(fingerScan, false);
        }
        co_await NextFrame();
    }
    // Covers a player who picked something up without scanning first, for whom the loop has not
    // popped this out.
    if (IsShown(popUpScan))
        PopOut(popUpScan);
    Report("pickup_item", "complete");
    co_await Seconds(0.5);
}

// 5. Sell it.
Task<void> TutorialManager::SellIt() {
    Show(locatorSalesButton, true);
    Show(locatorSales, true);
    LogInfo("locatorSalesButton Active: {}", IsShown(locatorSalesButton));
    LogInfo("locatorSales Active: {}", IsShown(locatorSales));
    salesArea = World().Find<SalesAreaManager>();
    if (salesArea) {
        salesArea->DoorOpenLocal();
        // Remembers that the lesson opened the door, so that `ShutSalesDoor` does not close one
        // that it never opened.
        salesDoorOpen = true;
    }
    PopIn(sellItemPopup);
    // Still showing if the pick-up came without a scan.
    Show(fingerScan, false);
    pickedItem = true;
    co_await NextFrame();
    // The locators are shown again on each pass, so one that is hidden elsewhere meanwhile comes
    // back after about 0.2 s.
    while (!didSale) {
        Show(locatorSales, true);
        Show(locatorSalesButton, true);
        co_await Seconds(0.2);
        co_await NextFrame();
    }
    PopOut(sellItemPopup);
    Report("sell_item", "complete");
    Show(locatorSales, false);
    Show(locatorSalesButton, false);
    soldItem = true;
    co_await Seconds(2);
}

// 6. The portal unlocks.
Task<void> TutorialManager::UnlockThePortal() {
    PopIn(popUpButtonPortal);
    Show(buttonPortal, true);
    // Ends the hold that `StartTutorial` put on the portal.
    if (RoundManager* round = RoundManager::instance(); round && round->CanAccessNetworkedState())
        round->portalOpening = false;
    if (salesArea)
        salesArea->tutorial = true;
    co_await Seconds(0.2);
    co_await NextFrame();

    // 7. Come back into the lab.
    while (!returned) {
        // One who stands in the sales door is in both.
        if (playerReference && playerReference->playerInLab && !playerReference->playerInSalesArea) {
            // Standing in the lab and clear of the sales area counts as the return too, without
            // the trigger. The door can be shut at once here, because the player is known to be
            // out of the room.
            ShutSalesDoor();
            returned = true;
        }
        Show(buttonPortal, true);
        co_await Seconds(0.15);
        co_await NextFrame();
    }

    // 8. Open the portal.
    while (!openedPortal) {
        Show(buttonPortal, true);
        co_await Seconds(0.3);
        co_await NextFrame();
    }
    Show(buttonPortal, false);
    PopOut(popUpButtonPortal);
    Report("complete", "complete");
    if (salesArea)
        salesArea->tutorial = false;
    // Kept with the next save that anything else asks for.
    Prefs().SetInt(kTutorialPrefKey, 1);
    // The return trigger is passed on the way into the sales room as well as out of it, so the lesson may
    // well have ended with the door that it opened still open, and the area shut: that would leave the
    // counter and the sale button to be used without a day's cost. It shuts once the player is out of the
    // room, as the portal's lever lies in the lab.
    co_await Until([this] { return !playerReference || !playerReference->playerInSalesArea; });
    // If the round itself has opened the sales area, the door stays open. If it was already shut
    // on the return, this call does nothing.
    if (const RoundManager* round = RoundManager::instance(); !round || !round->salesAreaOpen())
        ShutSalesDoor();
    co_await Seconds(4);
}

void TutorialManager::ShutSalesDoor() {
    if (salesArea && salesDoorOpen)
        salesArea->DoorCloseLocal();
    // Cleared whether or not a door was closed, so a second call has no effect.
    salesDoorOpen = false;
}

} // namespace drennholt
