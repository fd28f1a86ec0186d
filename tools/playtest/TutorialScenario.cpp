#include "game/items/ItemObject.h"
#include "game/items/ScanningSystem.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "game/run/TutorialManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

#include <set>

namespace drennholt {

namespace {

/// Each step waits for as long as it takes; a bot that has done its part waits this long for the next.
constexpr double kStepSeconds = 15;
constexpr double kTimeout = 300;
/// The interaction ray looks a few times a second.
constexpr double kAimSeconds = 0.4;

/// What the bot saw of the lessons, step by step, for the verdict.
struct Lessons {
    std::vector<std::string> missed;
    bool portalLockedAtFirst = false;
    bool keptBeforePortal = false;
    bool done = false;
};

const TutorialManager& Tutorial() {
    return *TutorialManager::instance();
}

bool Shown(const Ref<SceneObject>& hint) {
    return hint && hint->IsActive();
}

/// Waits for what the step should bring, and notes it when it does not come.
Task<bool> Await(std::shared_ptr<Lessons> lessons, std::function<bool()> condition, std::string step) {
    const double start = Time().Now();
    co_await Until([&] { return condition() || Time().Now() - start > kStepSeconds; });
    if (!condition())
        lessons->missed.push_back(step);
    co_return condition();
}

Routine Lesson(Ref<Bot> bot, std::shared_ptr<Lessons> lessons) {
    const TutorialManager& tutorial = Tutorial();
    co_await Await(lessons, [&] { return Shown(tutorial.popUpTutorialScreen); }, "the look hint to show");
    lessons->portalLockedAtFirst = RoundManager::instance()->portalOpening;

    // 1. Look around: to one side of the lab, and to the other.
    co_await bot->LookAt("PortalLever");
    co_await bot->LookAt("Computer");
    co_await Await(
        lessons, [&] { return tutorial.hasCameraMoved && Shown(tutorial.popUpTutorialWalk); },
        "looking around to finish the look step");

    // 2. Walk to the computer, and use it; 3. leave it.
    co_await bot->WalkTo("ComputerSeat");
    co_await bot->LookAt("Computer");
    co_await Seconds(kAimSeconds);
    co_await bot->Press(Key::E);
    co_await Await(
        lessons, [&] { return tutorial.usedComputer && Shown(tutorial.popUpTutorialComputer); },
        "the computer to count as used");
    // What lies about before the lesson brings its item.
    std::set<const ItemObject*> before;
    for (const ItemObject* item : World().FindAll<ItemObject>())
        before.insert(item);
    co_await bot->Tap("Exit");
    co_await Await(
        lessons, [&] { return tutorial.leftComputer && Shown(tutorial.popUpScan); },
        "leaving the computer to bring the scan hint");

    // 4. Scan, and pick up the item that the lesson brings.
    co_await bot->Press(ScanningSystem::kKey);
    co_await Await(
        lessons, [&] { return tutorial.hasScanned && !Shown(tutorial.popUpScan); },
        "the scan to put the scan hint away");
    const auto brought = [&] {
        for (const ItemObject* item : World().FindAll<ItemObject>())
            if (!before.contains(item) && item->itemDetails.itemCode == tutorial.almondWaterPrefab)
                return true;
        return false;
    };
    if (!co_await Await(lessons, brought, "the lesson's item to appear"))
        co_return;
    co_await bot->PickUpNearest([&](const ItemObject& item) { return !before.contains(&item); });
    co_await Await(
        lessons, [&] { return tutorial.pickedItem && Shown(tutorial.sellItemPopup); },
        "the pick-up to bring the sell hint");

    // 5. Sell it, through the door that the lesson opens.
    co_await PutOnCounter(bot);
    co_await PressSaleButton(bot);
    co_await Await(
        lessons, [&] { return tutorial.soldItem && Shown(tutorial.popUpButtonPortal); },
        "the sale to unlock the portal");

    // 6 and 7. Back into the lab, and 8. open the portal.
    co_await Use(bot, {2, 0, 0}, {4, 1, 0});
    co_await Await(lessons, [&] { return tutorial.returned; }, "coming back to count");
    lessons->keptBeforePortal = Prefs().GetInt(kTutorialPrefKey) == 1;
    co_await PullLever(bot);
    co_await Await(
        lessons, [&] { return tutorial.openedPortal && Prefs().GetInt(kTutorialPrefKey) == 1; },
        "the open portal to finish the tutorial");
    co_await Await(lessons, [&] { return !Shown(tutorial.popUpButtonPortal); }, "the last hint to go");
    lessons->done = true;
}

Verdict Play(Crew& crew) {
    Verdict verdict;
    if (crew.members.size() != 1) {
        verdict.faults.emplace_back("The tutorial is for one player alone.");
        return verdict;
    }
    const Member& member = crew.members.front();
    const auto lessons = std::make_shared<Lessons>();
    const RoutineHandle lesson =
        member.device->Do([&] { return member.bot->StartRoutine(Lesson(member.bot, lessons)); });
    std::ignore = crew.RunUntil([&] { return !lesson.IsRunning(); }, kTimeout);
    for (const std::string& step : lessons->missed)
        verdict.faults.push_back(fmt::format("Waited in vain for {}.", step));
    if (!lessons->done)
        verdict.faults.emplace_back("The tutorial did not come to its end.");
    if (!lessons->portalLockedAtFirst)
        verdict.faults.emplace_back("The portal was not locked while the tutorial ran.");
    if (lessons->keptBeforePortal)
        verdict.faults.emplace_back("The tutorial counted as done before the portal opened.");
    return verdict;
}

} // namespace

Scenario TutorialScenario() {
    return {.name = "tutorial",
            .about = "A new player goes through all eight steps of the first-run tutorial",
            .play = Play,
            .mostPlayers = 1};
}

} // namespace drennholt
