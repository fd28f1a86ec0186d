/*
 * Plays a fresh profile through its first start with one bot, then restarts that device on the
 * same profile and checks what was kept. Play starts FirstRun and later SecondRun on the bot and
 * runs the crew until the routine raises its done flag. The two sides share a FirstStart record:
 * the routines write into it, and Play turns it into faults. SecondRun needs the profile that
 * FirstRun leaves behind, so Play stops early when the first run did not finish.
 */
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "game/items/Inventory.h"
#include "game/items/ScanningSystem.h"
#include "game/menu/MenuController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "game/run/TutorialManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

constexpr std::string_view kName = "Ingrid";
// Granted to the first run and again to the restart, not shared between them.
constexpr double kFirstStartSeconds = 400;
constexpr double kTransitionSeconds = 2;
/// The interaction ray looks a few times a second.
constexpr double kAimSeconds = 0.4;

// Where a player stands to work the lab's machines, and what it looks at.
constexpr Vec3 kCounterSpot{12.6f, 0, -1};
constexpr Vec3 kCounter{13.48f, 1.05f, -1};
constexpr Vec3 kButtonSpot{12.6f, 0, -1.8f};
constexpr Vec3 kSaleButton{13.25f, 0.98f, -2.25f};
constexpr Vec3 kBackInLab{2, 0, 0};
constexpr Vec3 kLeverSpot{3.5f, 0, 3.7f};
constexpr Vec3 kLever{3.5f, 1.1f, 4.6f};

/// What the bot saw, for the checks.
struct FirstStart {
    // The flags start out false, so a step the routine never reached is reported in the same way
    // as one that failed.
    bool sawNameCreator = false;
    bool lobbyLockedAtFirst = false;
    bool tutorialDone = false;
    bool backInMenu = false;
    std::string restartScene;
    bool lobbyOpenAfterRestart = false;
    // Each done flag is the last thing its routine writes, so once Play sees it the other results
    // of that run are in.
    bool firstDone = false;
    bool secondDone = false;
};

// A missing menu or panel counts as shut, so callers wait for the menu scene before they rely on
// the answer.
bool LobbyOpen() {
    const MenuController* menu = MenuController::instance();
    return menu && menu->panelLobby && menu->panelLobby->IsActive();
}

// Walks first and looks second, because the direction to the thing depends on where the player
// stands.
Task<void> Use(Ref<Bot> bot, Vec3 spot, Vec3 thing) {
    co_await bot->WalkTo(spot);
    co_await bot->LookAt(thing);
    // Gives the interaction ray time to look again; pressed at once, the key could still act on
    // what was aimed at before the turn.
    co_await Seconds(kAimSeconds);
    co_await bot->Press(Key::E);
}

/// The tutorial's eight steps, as a new player takes them.
Task<void> Tutorial(Ref<Bot> bot) {
    co_await Until(
        [] { return TutorialManager::instance() && TutorialManager::instance()->playerReference; });
    co_await Seconds(1.5);
    // Fetched after the wait above, when the instance exists. The waits below capture this local
    // by reference, which holds because it lives in the coroutine's frame until the tutorial ends.
    const TutorialManager& tutorial = *TutorialManager::instance();
    // Two targets in a row make the view turn, which the wait for hasCameraMoved needs.
    co_await bot->LookAt("PortalLever");
    co_await bot->LookAt("Computer");
    co_await Until([&] { return tutorial.hasCameraMoved; });
    co_await Seconds(1);
    co_await Use(bot, {-5.74f, 0, 0.2f}, {-6.55f, 0.763f, 0.2f});
    co_await Until([&] { return tutorial.usedComputer; });
    co_await RealSeconds(1);
    co_await bot->Tap("Exit");
    co_await Until([&] { return tutorial.leftComputer; });
    co_await Seconds(1);
    // The key comes from the scanning system, so changing it there needs no change here.
    co_await bot->Press(ScanningSystem::kKey);
    co_await Seconds(1);
    co_await bot->PickUpNearest();
    co_await Until([&] { return tutorial.pickedItem; });
    co_await Use(bot, kCounterSpot, kCounter);
    co_await Seconds(1);
    co_await Use(bot, kButtonSpot, kSaleButton);
    co_await Until([&] { return tutorial.soldItem; });
    co_await bot->WalkTo(kBackInLab);
    co_await Until([&] { return tutorial.returned; });
    co_await Use(bot, kLeverSpot, kLever);
    // The end is read from the stored preference and not from the manager, since the stored
    // profile is what the restart will find.
    co_await Until([] { return Prefs().GetInt(kTutorialPrefKey) == 1; });
}

Routine FirstRun(Ref<Bot> bot, std::shared_ptr<FirstStart> seen) {
    // The routine runs on the bot, and the steps below cross several scenes; without this the bot
    // would go with the first one.
    bot->Object().KeepAcrossLoads();
    co_await Until([] { return Scenes().ActiveName() == "NameCreator"; });
    seen->sawNameCreator = true;
    co_await RealSeconds(kTransitionSeconds);
    // The welcome, the microphone and the notifications.
    for (int page = 0; page < 3; ++page) {
        co_await bot->Tap("Continue");
        co_await RealSeconds(kTransitionSeconds);
    }
    co_await bot->Tap("Field");
    // The text is fed as input and names no field, so the tap on the field has to come before it.
    Controls().Feed(TextEvent{std::string(kName)});
    co_await RealSeconds(0.5);
    co_await bot->Tap("Accept");
    co_await Until([] { return Scenes().ActiveName() == "Menu" && MenuController::instance(); });
    co_await RealSeconds(kTransitionSeconds);

    co_await bot->Tap("Multiplayer");
    co_await RealSeconds(0.5);
    seen->lobbyLockedAtFirst = !LobbyOpen();

    co_await bot->Tap("SinglePlayer");
    co_await Until([] { return Scenes().ActiveName() == "Gameplay" && LocalCharacter(); });
    bot->Survey();
    co_await Tutorial(bot);
    seen->tutorialDone = true;
    co_await Seconds(5);

    co_await bot->Press(Key::Escape);
    co_await RealSeconds(0.5);
    co_await bot->Tap("Exit");
    co_await Until([] { return Scenes().ActiveName() == "Menu" && MenuController::instance(); });
    seen->backInMenu = true;
    seen->firstDone = true;
}

Routine SecondRun(Ref<Bot> bot, std::shared_ptr<FirstStart> seen) {
    bot->Object().KeepAcrossLoads();
    // The name can be empty while no scene is active, and an empty name is not "Splash" either, so
    // both tests are needed to catch the first real screen.
    co_await Until([] { return Scenes().ActiveName() != "Splash" && !Scenes().ActiveName().empty(); });
    seen->restartScene = Scenes().ActiveName();
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("Multiplayer");
    co_await RealSeconds(0.5);
    seen->lobbyOpenAfterRestart = LobbyOpen();
    seen->secondDone = true;
}

// The restart's clock is the starting time plus the game seconds played, cut to whole seconds
// before they become ticks: 312.7 s played moves it on by 312 s.
Verdict Play(Crew& crew) {
    Verdict verdict;
    // Notes a fault and carries on, so one run can report several of them.
    const auto fault = [&](bool holds, std::string what) {
        if (!holds)
            verdict.faults.push_back(std::move(what));
    };
    const auto seen = std::make_shared<FirstStart>();
    {
        // The block ends this reference before the restart; the member is looked up again
        // afterwards.
        const Member& member = crew.members.front();
        std::ignore = crew.RunUntil([&] { return static_cast<bool>(member.bot); }, 1);
        member.device->Do([&] { member.bot->StartRoutine(FirstRun(member.bot, seen)); });
    }
    fault(crew.RunUntil([&] { return seen->firstDone; }, kFirstStartSeconds),
          "The first start did not come back to the menu in time.");
    fault(seen->sawNameCreator, "A fresh profile did not ask for a name.");
    fault(seen->lobbyLockedAtFirst, "The lobby opened before the tutorial was done.");
    fault(seen->tutorialDone, "The tutorial did not come to its end.");
    // Without a finished first run the restart would test nothing new, so the faults found so far
    // go back alone.
    if (!seen->firstDone)
        return verdict;

    // Back a moment later, on the same profile.
    crew.Restart(0, crew.settings.now + static_cast<UtcTicks>(crew.GameSeconds()) * kTicksPerSecond);
    const Member& member = crew.members.front();
    std::ignore = crew.RunUntil([&] { return static_cast<bool>(member.bot); }, 1);
    member.device->Do([&] { member.bot->StartRoutine(SecondRun(member.bot, seen)); });
    fault(crew.RunUntil([&] { return seen->secondDone; }, kFirstStartSeconds),
          "The restart did not reach a screen in time.");
    fault(seen->restartScene == "Menu", fmt::format("The restart went to \"{}\".", seen->restartScene));
    fault(seen->lobbyOpenAfterRestart, "The lobby stayed shut after the tutorial.");
    // Asked inside Do, so that the name comes from this member's profile.
    member.device->Do(
        [&] { fault(PlayerNameValidator::GetSavedDisplayName("") == kName, "The name was not kept."); });
    return verdict;
}

} // namespace

// No arrange step is given: the profile has to arrive without a name and without the tutorial
// done, or FirstRun would wait in vain for the name screen.
Scenario FirstStartScenario() {
    return {.name = "first-start",
            .about =
                "A fresh profile: the splash, the permissions, a name, the menu with the lobby shut, the "
                "tutorial and the way out, then a restart that goes straight to the menu with the lobby open",
            .play = Play,
            .startsAtSplash = true,
            .keepsProfile = true};
}

} // namespace drennholt
