/*
 * Makes the stops that show the game from a player's place: the HUD, the contracts panel, a
 * colleague, and the player's own moves and death. A stop's closure starts a shift, puts the
 * player in position, lets the join time pass and only then performs the stop's act; the seconds
 * given with the stop count from there. The same act may thus serve two stops, one early in an
 * animation and one later, as with dying at 2.5 and spectating at 5.5.
 */
#include "content/Services.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/screens/CompanyContractsGameplayPanelUI.h"
#include "game/player/FirstPersonController.h"
#include "game/run/RoundManager.h"
#include "playtest/Shift.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

constexpr float kFatalDamage = 1000;

/// The two stand face to face, with the portal behind the colleague.
TourStop OnShift(std::string_view name, double seconds, std::function<void(Shift&)> act) {
    const auto setUp = [act = std::move(act)] {
        Shift& shift = Shift::Begin();
        LocalCharacter()->TeleportPlayer({0, 0, -2.6f}, kNoRotation);
        shift.AsColleague([](FirstPersonController& colleague) {
            // A half turn and 15 degrees more: the player is 3 away along z and 0.7 to the side,
            // which is about 13 degrees off straight.
            colleague.TeleportPlayer({0.7f, 0, 0.4f}, Euler(0, 195, 0));
        });
        RunFor(Shift::kJoinSeconds);
        act(shift);
    };
    return {fmt::format("player-{}", name), setUp, seconds};
}

/// A shift of somebody with a career: the lasting services are there, as they come from the splash.
TourStop OnCareerShift(std::string_view name, double seconds, std::function<void()> act) {
    const auto setUp = [act = std::move(act)] {
        WireServices(World());
        // Gives the services a moment to run before the shift begins, as they would have had by
        // coming from the splash.
        RunFor(0.1);
        Shift::Begin();
        LocalCharacter()->TeleportPlayer({0, 0, -2.6f}, kNoRotation);
        RunFor(Shift::kJoinSeconds);
        act();
    };
    return {fmt::format("player-{}", name), setUp, seconds};
}

void OpenContracts() {
    // Completed before the panel opens, so that the panel has a finished contract to show from the
    // start.
    CompanyContractsManager::instance()->DebugCompleteFirstDaily();
    World().FindAll<CompanyContractsGameplayPanelUI>().front()->OpenPopup();
}

// Goes through ApplyDamage, as the lesser wounds of the HUD stops do. It takes just what
// AsColleague hands over, so it can be passed there as it stands.
void Kill(FirstPersonController& character) {
    character.statusManager->ApplyDamage(kFatalDamage);
}

} // namespace

std::vector<TourStop> PlayerStops() {
    return {
        OnCareerShift("contracts-opening", 0.12, OpenContracts),
        OnCareerShift("contracts", 1, OpenContracts),
        OnCareerShift("xp-toast-entering", 0.1,
                      [] { CompanyLevelManager::instance()->GrantRunCompletionXP(); }),
        OnCareerShift("xp-toast", 0.6, [] { CompanyLevelManager::instance()->GrantRunCompletionXP(); }),
        OnShift("hud-keyboard", 1,
                [](Shift&) {
                    LocalCharacter()->statusManager->ApplyDamage(30);
                    LocalCharacter()->stamina.currentStamina = 50;
                }),
        OnShift("hud-touch", 0.5,
                [](Shift&) {
                    Hold(Key::M);
                    UseTouch();
                }),
        OnShift("lab-readouts", 1,
                [](Shift&) {
                    // A negative angle raises the view, where the other stops lower it.
                    LookDown(-8);
                    RoundManager::instance()->UpdateItemsInLabRpc(55);
                    RoundManager::instance()->DecreaseDayRpc();
                }),
        OnShift("hud-critical", 0.75, [](Shift&) { LocalCharacter()->statusManager->ApplyDamage(90); }),
        OnShift("dances", 1, [](Shift&) { Hold(Key::T); }),
        OnShift("colleague", 1,
                [](Shift& shift) {
                    // This turns the player's own view; what the colleague does has to go through
                    // AsColleague.
                    LookDown(10);
                    shift.AsColleague([](FirstPersonController& colleague) { colleague.DancePlayer(1); });
                }),
        OnShift("colleague-fallen", 3,
                [](Shift& shift) {
                    LookDown(22);
                    shift.AsColleague(Kill);
                }),
        OnShift("looking-down", 0.6,
                [](Shift&) {
                    LookDown(65);
                    Hold(Key::W);
                }),
        OnShift("sprinting", 0.4,
                [](Shift&) {
                    LookDown(20);
                    // Sprinting takes both keys: the looking-down stop holds W alone.
                    Hold(Key::W);
                    Hold(Key::LeftShift);
                }),
        OnShift("crouching", 1,
                [](Shift&) {
                    LookDown(20);
                    Hold(Key::LeftControl);
                }),
        OnShift("dying", 2.5, [](Shift&) { Kill(*LocalCharacter()); }),
        OnShift("spectating", 5.5, [](Shift&) { Kill(*LocalCharacter()); }),
    };
}

} // namespace drennholt
