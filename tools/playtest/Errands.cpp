#include "playtest/Errands.h"

#include "engine/scene/Device.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleManager.h"
#include "net/session/NetworkRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace drennholt {

namespace {

// Where a player stands to work each machine, and what it looks at; the lab's layout.
constexpr Vec3 kLeverSpot{3.5f, 0, 3.7f};
constexpr Vec3 kLever{3.5f, 1.1f, 4.6f};
constexpr Vec3 kTerminalSpot{5.8f, 0, 1.05f};
constexpr Vec3 kTerminal{7, 1.5f, 1.05f};
constexpr Vec3 kCounterSpot{12.6f, 0, -1};
/// Its front, below its top, where the aim meets the counter itself rather than what lies on it; and along
/// it, for when something that lies on it hangs over the front there.
constexpr std::array kCounterFront{Vec3{13.16f, 0.93f, -1}, Vec3{13.16f, 0.9f, -1.5f},
                                   Vec3{13.16f, 0.9f, -0.5f}, Vec3{13.16f, 0.88f, -1.7f},
                                   Vec3{13.16f, 0.88f, -0.3f}};
constexpr std::string_view kCounterName = "SaleCounter";
/// Where it stands to press the sale button: by the counter, and else squarely before the button, since a
/// big item on the counter can hang over the front between the first spot and the button; and else from
/// beyond the button, looking back along the counter's end, past an item that hangs over that end.
constexpr std::array kButtonSpots{Vec3{12.6f, 0, -1.8f}, Vec3{12.6f, 0, -2.3f}, Vec3{12.6f, 0, -2.8f}};
constexpr Vec3 kSaleButton{13.25f, 0.98f, -2.25f};
constexpr std::string_view kButtonName = "SalesButton";
constexpr Vec3 kLevelDoorSpot{0, 0, 20.9f};
constexpr Vec3 kLevelDoor{0, 1.2f, 22};
/// Inside the lab, out of the portal's way.
constexpr Vec3 kBackInLab{1.5f, 0, 2};
/// Where a dropped item falls, from where it is dropped.
constexpr Vec3 kLeaveAhead{1, 0, 0};
constexpr std::array kSlotKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};

/// The interaction ray looks a few times a second.
constexpr double kAimSeconds = 0.4;
/// The portal's door takes 22 s, and the lever's press reaches it as the controls come back.
constexpr double kDoorSeconds = 40;
constexpr double kAnswerSeconds = 10;
/// A press that the lever takes shows at once; one that it turns away, never.
constexpr double kLeverAnswerSeconds = 1;
constexpr int kLeverPresses = 3;
constexpr double kSaleSeconds = 30;
/// The way back, as a bot plans it: the walk to the return door at the slow pace that it plans its walks
/// by, a quarter as long again for the sidesteps and a chase on the way, and time besides for a smiler's
/// stare. Then the door, whose answer comes a round trip later over a slow line, and the tunnel into the lab.
constexpr float kHomewardPace = 2;
constexpr float kLongestWayBack = 400;
constexpr double kHomewardMargin = 1.25;
constexpr double kHomewardSlack = 25;
constexpr double kDoorAndTunnelSeconds = 20;
/// The way back is measured again this often while it forages: finding a path every frame is dear.
constexpr double kRemeasureSeconds = 1;
/// What its hand missed on the lab's floor is tried again after this.
constexpr double kMissedSeconds = 2;

[[noreturn]] void Fail(const Bot& bot, std::string_view what) {
    throw std::runtime_error(fmt::format("{} {}", bot.Name(), what));
}

/// Waits for the condition, or fails with what did not happen.
Task<void> Expect(Ref<Bot> bot, std::function<bool()> condition, double timeout, std::string what) {
    const double start = Time().Now();
    co_await Until([&] { return condition() || Time().Now() - start > timeout; });
    if (!condition())
        Fail(*bot, what);
}

const RoundManager& Round() {
    const RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        throw std::runtime_error("There is no round controller.");
    return *round;
}

bool InLevel(const ItemObject& item) {
    return !item.itemInLab && !item.inSaleArea;
}

/// Of the level's return doors, the nearest by the way there: one that is near as the crow flies may lie
/// beyond a wall.
Vec3 NearestReturnDoor(const Bot& bot) {
    const std::vector<SceneObject*> doors = World().FindAllTagged("ReturnDoor");
    if (doors.empty())
        Fail(bot, "finds no door back");
    const auto nearest = std::ranges::min_element(
        doors, {}, [&](const SceneObject* door) { return bot.WayTo(door->Position()); });
    return (*nearest)->Position();
}

/// How long the way back into the lab may take from where the player stands.
double HomewardSeconds(const Bot& bot) {
    const float way = std::min(bot.WayTo(NearestReturnDoor(bot)), kLongestWayBack);
    return kDoorAndTunnelSeconds + kHomewardSlack + kHomewardMargin * way / kHomewardPace;
}

/// Whether the run clock is so far gone that a player heads back with what they carry, before it leaves
/// them behind: a crew far from the door leaves early, and one beside it forages on.
bool TimeToGoBack(const Bot& bot) {
    return RunClockLeft() < HomewardSeconds(bot);
}

/// `TimeToGoBack`, for asking every frame on the way to an item.
std::function<bool()> HomewardWatch(Ref<Bot> bot) {
    auto needed = std::make_shared<double>(0);
    auto measureAt = std::make_shared<double>(-kInfinity);
    return [bot, needed, measureAt] {
        if (Time().Now() >= *measureAt) {
            *needed = HomewardSeconds(*bot);
            *measureAt = Time().Now() + kRemeasureSeconds;
        }
        return RunClockLeft() < *needed;
    };
}

/// What the player's interaction ray rests on, by name, to tell why a press did nothing.
std::string LookedAt(const Bot& bot) {
    const auto* ray = bot.Character().Object().GetInChildren<InteractionRaycaster>();
    const SceneObject* target = ray ? ray->CurrentInteractable() : nullptr;
    return target ? target->name : "nothing";
}

/// A door's move takes a moment, in which the player can neither turn nor walk.
Task<void> Settle(Ref<Bot> bot) {
    co_await Until([&] { return !bot->Character().isTeleporting; });
}

} // namespace

double RunClockLeft() {
    const ClockNetworkManager* clock = ClockNetworkManager::instance();
    const NetworkRunner* runner = NetworkRunner::instance();
    if (!clock || !runner || clock->clockEndTime <= 0)
        return kInfinity;
    return clock->clockEndTime - runner->SimulationTime();
}

int CarriedValue() {
    int value = 0;
    for (const Ref<ItemSlot>& slot : Inventory::instance()->itemSlots)
        if (slot && slot->itemInSlot)
            value += slot->itemValue;
    return value;
}

Task<void> Use(Ref<Bot> bot, Vec3 spot, Vec3 thing) {
    co_await bot->WalkTo(spot);
    co_await bot->LookAt(thing);
    co_await Seconds(kAimSeconds);
    co_await bot->Press(Key::E);
}

Task<void> PullLever(Ref<Bot> bot) {
    const bool wasOpen = Round().portalOpen;
    for (int press = 1;; ++press) {
        // Whoever went while at the lever holds it until the room has heard that they went.
        co_await Expect(
            bot, [] { return !Round().playerInButton; }, kDoorSeconds, "waited, and the lever stayed taken");
        co_await Use(bot, kLeverSpot, kLever);
        // A press that the lever takes brings the player to it at once. Over a slow line another's press may
        // have taken it just before, unseen, and this one was turned away: it waits its turn and tries again.
        bool taken = false;
        const double pressed = Time().Now();
        co_await Until([&] {
            taken = taken || bot->Character().isTeleporting || Round().portalOpening;
            return taken || Time().Now() - pressed > kLeverAnswerSeconds;
        });
        if (taken || Round().portalOpen != wasOpen)
            break;
        if (press == kLeverPresses)
            Fail(*bot, fmt::format("pulled the lever {} times, and it took none of them", press));
    }
    co_await Expect(
        bot, [wasOpen] { return Round().portalOpen != wasOpen && !Round().portalOpening; }, kDoorSeconds,
        wasOpen ? "pulled the lever, and the portal did not shut"
                : "pulled the lever, and the portal did not open");
}

Task<void> OpenSalesArea(Ref<Bot> bot) {
    // Whoever went while at the computer holds it until the room has heard that they went.
    co_await Expect(
        bot, [] { return !Round().playerInSalesComputer; }, kDoorSeconds,
        "waited, and the sales computer stayed taken");
    co_await Use(bot, kTerminalSpot, kTerminal);
    co_await bot->Tap("Accept");
    co_await Expect(
        bot, [] { return Round().salesAreaOpen(); }, kAnswerSeconds,
        "confirmed, and the sales area did not open");
}

Task<void> CloseSalesArea(Ref<Bot> bot) {
    co_await Use(bot, kTerminalSpot, kTerminal);
    co_await Expect(
        bot, [] { return !Round().salesAreaOpen(); }, kAnswerSeconds,
        "pressed, and the sales area did not close");
}

Task<int> PutOnCounter(Ref<Bot> bot) {
    int value = 0;
    Inventory& bar = *Inventory::instance();
    for (std::size_t index = 0; index < bar.itemSlots.size() && index < kSlotKeys.size(); ++index) {
        const ItemSlot* slot = bar.itemSlots[index].Get();
        if (!slot || !slot->itemInSlot)
            continue;
        const int held = bar.CountOccupiedSlots();
        const int worth = slot->itemValue;
        co_await bot->Press(kSlotKeys[index]);
        co_await bot->WalkTo(kCounterSpot);
        for (const Vec3 front : kCounterFront) {
            co_await bot->LookAt(front);
            co_await Seconds(kAimSeconds);
            if (LookedAt(*bot) == kCounterName)
                break;
        }
        co_await bot->Press(Key::E);
        co_await Expect(
            bot, [&] { return bar.CountOccupiedSlots() < held; }, kAnswerSeconds,
            fmt::format("pressed the counter, and kept what it held, looking at {}", LookedAt(*bot)));
        value += worth;
    }
    co_return value;
}

Task<void> LeaveLoot(Ref<Bot> bot, Vec3 spot) {
    Inventory& bar = *Inventory::instance();
    co_await bot->WalkTo(spot);
    for (std::size_t index = 0; index < bar.itemSlots.size() && index < kSlotKeys.size(); ++index) {
        if (!bar.itemSlots[index] || !bar.itemSlots[index]->itemInSlot)
            continue;
        const int held = bar.CountOccupiedSlots();
        co_await bot->Press(kSlotKeys[index]);
        co_await bot->LookAt(spot + kLeaveAhead);
        co_await bot->Press(Key::Q);
        co_await Expect(
            bot, [&] { return bar.CountOccupiedSlots() < held; }, kAnswerSeconds,
            "pressed drop, and kept what it held");
    }
}

Task<int> SellFrom(Ref<Bot> bot, Bounds place) {
    const Inventory& bar = *Inventory::instance();
    const auto lyingThere = [place](const ItemObject& item) {
        return !item.inSaleArea && place.Contains(item.Object().Position());
    };
    const auto anyThere = [&] {
        return std::ranges::any_of(World().FindAll<ItemObject>(),
                                   [&](const ItemObject* item) { return lyingThere(*item); });
    };
    int value = co_await PutOnCounter(bot);
    for (bool missed = false; anyThere();) {
        while (!bar.IsFull() && co_await bot->PickUpNearest(lyingThere)) {
        }
        if (bar.CountOccupiedSlots() > 0) {
            missed = false;
            value += co_await PutOnCounter(bot);
            continue;
        }
        // The lab's floor lies open: what is left there that it cannot take is a fault. What another took
        // from under its hand is not: over a slow line it may hear of their turn before it hears that they
        // took the last of it. Nor is an item that its hand missed once: another's body in the way, or the
        // item still rolling from a drop, is gone a moment later.
        if (!anyThere())
            break;
        if (missed)
            Fail(*bot, "cannot take what lies on the lab's floor");
        missed = true;
        bot->ForgetOutOfReach();
        co_await Seconds(kMissedSeconds);
    }
    co_return value;
}

Task<void> PressSaleButton(Ref<Bot> bot) {
    const SaleManager& sale = *SaleManager::instance();
    // A press that the ray finds resting on an item takes the item back off the counter.
    for (const Vec3 spot : kButtonSpots) {
        co_await bot->WalkTo(spot);
        co_await bot->LookAt(kSaleButton);
        co_await Seconds(kAimSeconds);
        if (LookedAt(*bot) == kButtonName)
            break;
    }
    if (LookedAt(*bot) != kButtonName)
        Fail(*bot, fmt::format("cannot see the sale button, looking at {}", LookedAt(*bot)));
    co_await bot->Press(Key::E);
    // A press on a peer that does not run the sale is a request, and the sale begins here a round trip
    // later; until it has, there is nothing to wait out, and the sales area shut meanwhile would end the
    // day before the loot is counted. Even an empty counter opens the gate.
    co_await Expect(
        bot, [&] { return sale.isProcessingSale; }, kAnswerSeconds,
        "pressed the sale button, and no sale began");
    co_await Expect(
        bot, [&] { return !sale.isProcessingSale; }, kSaleSeconds, "waited, and the sale did not end");
}

Task<void> EnterLevel(Ref<Bot> bot) {
    // The way through the portal opened since the bot last looked.
    bot->Survey();
    co_await Use(bot, kLevelDoorSpot, kLevelDoor);
    // The body turns only once the teleport is over, and with nothing in reach it turns straight back.
    co_await Expect(
        bot, [&] { return bot->Character().playerInLevel.Get() && !bot->Character().isTeleporting; },
        kAnswerSeconds, "used the level's door, and is not in the level");
    co_await Settle(bot);
    bot->Survey();
}

Task<void> ReturnToLab(Ref<Bot> bot) {
    const Vec3 door = NearestReturnDoor(*bot);
    // A smiler that stares from the way, again and again, could keep it standing until the clock has run out.
    co_await bot->WalkTo(door, 1.0f, {}, TimeToGoBack(*bot));
    co_await bot->LookAt(door + kUp * 1.2f);
    co_await Seconds(kAimSeconds);
    co_await bot->Press(Key::E);
    co_await Expect(
        bot, [&] { return !bot->Character().playerInLevel.Get(); }, kAnswerSeconds,
        "used the return door, and is still in the level");
    co_await Settle(bot);
    bot->Survey();
    co_await bot->WalkTo(kBackInLab);
    co_await Expect(
        bot, [&] { return bot->Character().playerInLab.Get(); }, kAnswerSeconds,
        "came back, and is not in the lab");
}

Task<int> FetchLoot(Ref<Bot> bot) {
    co_await EnterLevel(bot);
    const Inventory& bar = *Inventory::instance();
    // The clock is watched on the way as well: an item far off, beyond a mine, may take longer to reach than
    // it leaves for the way back.
    const std::function<bool()> timeToGoBack = HomewardWatch(bot);
    while (!bar.IsFull() && !timeToGoBack() && co_await bot->PickUpNearest(InLevel, timeToGoBack)) {
    }
    const int value = CarriedValue();
    co_await ReturnToLab(bot);
    co_return value;
}

} // namespace drennholt
