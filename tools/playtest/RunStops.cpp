/*
 * Builds the list of tour stops set in a running shift: the HUD, the death panel, the sales room,
 * the lab computer and the tutorial. OnRun wraps each stop's action in the same start, so an
 * action only has to bring about what is special to it. The helpers for the computer, the intel
 * and the lessons build on that, and the actions look up the managers only when their stop is set
 * up. Many stops call a manager or raise an event directly instead of playing up to that moment.
 */
#include "engine/ui/Button.h"
#include "game/enemies/EnemyScanManager.h"
#include "game/player/FirstPersonController.h"
#include "game/run/ComputerManager.h"
#include "game/run/DeathPanelElement.h"
#include "game/run/NotificationManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleRules.h"
#include "game/run/SalesArea.h"
#include "game/run/TutorialManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Shift.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

/// Once the eyes are open, in the lab facing the portal, with a colleague about.
TourStop OnRun(std::string_view name, double seconds, std::function<void()> act) {
    // The action is moved into the closure because it runs long after OnRun has returned. It comes
    // last, when the shift has begun, the player is in place and two seconds have passed.
    const auto setUp = [act = std::move(act)] {
        Shift::Begin();
        LocalCharacter()->TeleportPlayer({0, 0, -2.6f}, kNoRotation);
        RunFor(2);
        act();
    };
    // The prefix goes on here, so callers pass the bare name: pause becomes run-pause.
    return {fmt::format("run-{}", name), setUp, seconds};
}

NotificationManager& Hud() {
    return *NotificationManager::instance();
}

RoundManager& Round() {
    return *RoundManager::instance();
}

/// Seated at the lab computer, as its user.
ComputerManager& AtComputer() {
    ComputerManager& computer = *World().Find<ComputerManager>();
    computer.UseComputer();
    return computer;
}

void Press(const Ref<SceneObject>& page, std::string_view button) {
    // Raises the button's signal itself, so no pointer or screen position is involved. The page
    // must have a child of that name with a Button on it.
    page->FindChild(button)->Get<Button>()->clicked();
}

/// The enemy intel's list, with every kind met so far.
EnemyScanManager& AtIntel() {
    Press(AtComputer().mainPanel, "Intel");
    // The manager may sit on an object that is switched off, so the search takes in inactive ones.
    return *World().Find<EnemyScanManager>(Inactive::Include);
}

/// One kind's page of the intel.
TourStop IntelPage(std::size_t row) {
    // One index picks both the code in the stop's name and the entry that is clicked, so codes and
    // entries must keep the same order. The row is captured by value, as the click happens after
    // this call has returned.
    return OnRun(fmt::format("computer-intel-{}", EnemyScanManager::kDefaultCodes[row]), 0.5,
                 [row] { AtIntel().entries[row].button->clicked(); });
}

/// A lesson's hint with its pointers and markers, shown as the tutorial shows them.
TourStop Lesson(std::string_view name, std::vector<Ref<SceneObject> TutorialManager::*> shown) {
    // The list holds pointers to members, not objects: they are resolved against the
    // TutorialManager that exists when the stop is set up, so the list can be built before there
    // is one.
    return OnRun(fmt::format("tutorial-{}", name), 0.5, [shown = std::move(shown)] {
        // A field whose reference is empty is passed over, and the rest are still shown.
        for (const auto field : shown)
            if (const Ref<SceneObject>& object = TutorialManager::instance()->*field)
                object->SetActive(true);
    });
}

} // namespace

std::vector<TourStop> RunStops() {
    // Stops may share an action and differ only in their seconds, as the two for the eyelids do,
    // with 0.05 and 0.55. A change to one such action belongs in its twin too.
    std::vector<TourStop> stops{
        OnRun("pause", 0.3, [] { Round().PauseGame(); }),
        OnRun("level-screen", 1,
              [] {
                  // The level is set on the manager without UseComputer, so the player stays on
                  // their feet before the screen.
                  LocalCharacter()->TeleportPlayer({-3.2f, 0, 0.2f}, Euler(0, -90, 0));
                  LookDown(-24);
                  World().Find<ComputerManager>()->SetLevelTextRpc(RoomLevel::Poolrooms);
              }),
        OnRun("interaction-error", 0.3, [] { Round().ShowComputerInteractionError(); }),
        OnRun("death-messages", 3, [] { DeathPanelElement::instance()->StartEndGameDeath(); }),
        OnRun("terminated", 1, [] { LocalCharacter()->statusManager->ApplyDamage(1000); }),
        OnRun("eyelids-shut", 0.05, [] { DeathPanelElement::instance()->ResetBlink(); }),
        OnRun("eyelids-opening", 0.55, [] { DeathPanelElement::instance()->ResetBlink(); }),
        OnRun("clock-intro", 1.5,
              [] {
                  // Both times are on the runner's simulation clock, the second 245.5 seconds
                  // after the first: from 10, say, to 255.5. The event is raised by hand, so no
                  // round has to start.
                  const double now = Round().Runner()->SimulationTime();
                  Service<RoundEvents>().clockStarted(now, now + 245.5);
              }),
        OnRun("clock", 7,
              [] {
                  // The same start as in clock-intro, but seven seconds are given instead of 1.5,
                  // which leaves 238.5 of the 245.5.
                  const double now = Round().Runner()->SimulationTime();
                  Service<RoundEvents>().clockStarted(now, now + 245.5);
              }),
        OnRun("days-banner", 1, [] { Hud().ShowQuotaTimeLeft(); }),
        // The hint, and the deadline board as it reads that day.
        OnRun("last-day", 1,
              [] {
                  // Set before the hint is asked for, so that the hint and the board find the same
                  // day.
                  Round().daysToQuota = 0;
                  Hud().LastDayHint();
              }),
        OnRun("save-failed", 1, [] { Hud().SaveFailedHint(); }),
        OnRun("players-board", 2.5,
              [] {
                  LocalCharacter()->matchStatus->SetDetail(Translate("Almostleft"));
                  Hud().PopupPlayerRewards();
              }),
        OnRun("quota-met", 1.2, [] { Hud().StartMetQuotaRoutine(); }),
        OnRun("game-over", 3.4, [] { Hud().StartEndingRoutine(); }),
        // The missed quota as it ends: the vents have opened, and their gas fills the lab.
        OnRun("game-over-smoke", 10,
              [] {
                  LocalCharacter()->TeleportPlayer({-1.5f, 0, -1.2f}, Euler(0, -123, 0));
                  RunFor(0.5);
                  LookDown(-25);
                  // Comes after the move and the look down, so the stop's ten seconds count from
                  // the killing with the view already set.
                  Round().KillPlayers();
              }),
        OnRun("rewards-and-exit", 6,
              [] {
                  // ShowRewardsAndExit takes no amounts, so they are put in the fields first.
                  Hud().rewardSilver = 770;
                  Hud().rewardGold = 11;
                  Hud().ShowRewardsAndExit();
              }),
        OnRun("sales-confirmation", 0.5, [] { World().Find<SalesAreaManager>()->Interaction(); }),
        // Where a seller stands, with the day's rate over the hatch and the funds on the screen.
        OnRun("sales-counter", 0.5,
              [] {
                  LocalCharacter()->TeleportPlayer({12.2f, 0, -1.3f}, Euler(0, 90, 0));
                  RunFor(0.5);
                  LookDown(-14);
              }),
        OnRun("sold-items", 1,
              [] {
                  // The cup goes in twice at different prices, 18 and 21, to give the tally a
                  // repeated name. The three sales come to 131.
                  SoldItemsTally tally;
                  tally.Add(Translate("TV"), 92);
                  tally.Add(Translate("Cup"), 18);
                  tally.Add(Translate("Cup"), 21);
                  Hud().PopupSoldItems(tally);
              }),
        OnRun("computer-home", 0.5, [] { AtComputer(); }),
        OnRun("computer-levels", 0.5, [] { AtComputer().OpenLevelChoose(true); }),
        OnRun("computer-confirm", 0.5,
              [] {
                  // Kept in a variable because each AtComputer call sits down again. The level
                  // list is opened before a level is picked from it.
                  ComputerManager& computer = AtComputer();
                  computer.OpenLevelChoose(true);
                  computer.SelectHabitableZone();
              }),
        OnRun("computer-shop", 0.5, [] { Press(AtComputer().mainPanel, "Shop"); }),
        OnRun("computer-shop-confirm", 0.5,
              [] {
                  // The shop is opened first, then the item is pressed on the ShopManager's own
                  // panel, not on the main one.
                  Press(AtComputer().mainPanel, "Shop");
                  Press(World().Find<ShopManager>()->shopPanel, "WalkieTalkie");
              }),
        Lesson("look", {&TutorialManager::popUpTutorialScreen, &TutorialManager::fingerRight}),
        Lesson("walk", {&TutorialManager::popUpTutorialWalk, &TutorialManager::fingerLeft,
                        &TutorialManager::computerLocator}),
        // It comes while the player sits at the terminal.
        OnRun("tutorial-computer", 0.5,
              [] {
                  // Lesson only switches objects on, so this stop is written out in order to sit
                  // down first.
                  AtComputer();
                  TutorialManager::instance()->popUpTutorialComputer->SetActive(true);
              }),
        Lesson("scan", {&TutorialManager::popUpScan, &TutorialManager::fingerScan}),
        Lesson("sell", {&TutorialManager::sellItemPopup, &TutorialManager::locatorSales,
                        &TutorialManager::locatorSalesButton}),
        Lesson("portal", {&TutorialManager::popUpButtonPortal, &TutorialManager::buttonPortal}),
        OnRun("computer-intel", 0.5,
              [] {
                  // Each code is marked in the preferences before the intel opens, so the list
                  // finds them all set.
                  for (const std::string_view code : EnemyScanManager::kDefaultCodes)
                      Prefs().SetInt(code, 1);
                  AtIntel();
              }),
    };
    // One page for each default code, after the fixed stops, so a code added to that table gets
    // its stop without a change here.
    for (std::size_t row = 0; row < EnemyScanManager::kDefaultCodes.size(); ++row)
        stops.push_back(IntelPage(row));
    return stops;
}

} // namespace drennholt
