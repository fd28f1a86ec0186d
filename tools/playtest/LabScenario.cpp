/*
 * Checks that items carried by several players end up the same on every device. Play starts one
 * Trip for each bot on its own device; the trips take turns at the computer, scan, pick up an
 * item, drop it at a spot of their own and add it to one shared list. After a time to settle, each
 * device's view of the drop area is compared with that list.
 */
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/items/ScanningSystem.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

#include <algorithm>

namespace drennholt {

namespace {

/// So that they take turns at the computer's seat.
constexpr double kStaggerSeconds = 3;
/// A dropped item's fall, its settling, and the word of it reaching everyone.
constexpr double kSettleSeconds = 4;
constexpr double kTripSeconds = 240;

struct Carried {
    std::string code;
    int value = 0;

    // Orders by code and then by value, which gives the lists one sorted form in which they can be
    // compared.
    auto operator<=>(const Carried&) const = default;
};

[[noreturn]] void Fail(const Bot& bot, std::string_view what) {
    throw std::runtime_error(fmt::format("{} {}", bot.Name(), what));
}

// The parameters are taken by value because a coroutine keeps its own copies across each wait,
// while references could outlast what they refer to.
Routine Trip(Ref<Bot> bot, int index, std::shared_ptr<std::vector<Carried>> carried) {
    // Bot 0 sets off at once, bot 1 after 3 seconds and bot 2 after 6.
    co_await Seconds(index * kStaggerSeconds);

    co_await bot->WalkTo("ComputerSeat");
    co_await bot->LookAt("Computer");
    co_await bot->Press(ScanningSystem::kKey);
    const ScanningSystem* scanner = World().Find<ScanningSystem>();
    if (!scanner || !scanner->IsScanning())
        Fail(*bot, "pressed the scanner's key, and nothing scanned");

    const ItemSlot* slot = co_await bot->PickUpNearest();
    if (!slot)
        Fail(*bot, "sees no item to pick up");
    // Copied before the drop, since the slot no longer describes the item once the bar is empty.
    const Carried taken{slot->itemInSlot->itemCode, slot->itemValue};

    // The at throws if the crew has more members than there are leave spots.
    const Vec3 spot = kLeaveSpots.at(static_cast<std::size_t>(index));
    co_await bot->WalkTo(spot);
    co_await bot->LookAt(spot + Vec3(3, 0, 0));
    co_await bot->Press(Key::Q);
    const Inventory& bar = *Inventory::instance();
    // The item counts as brought only once it has left the bar, so a press that drops nothing adds
    // nothing to the list.
    co_await Until([&] { return bar.CountOccupiedSlots() == 0; });
    carried->push_back(taken);
    // Where it fell, for the picture at the end.
    co_await bot->LookAt(spot + Vec3(1, 0, 0));
}

/// Those that lie where they were brought, as the current device sees them.
std::vector<Carried> InDropArea() {
    std::vector<Carried> items;
    // Any item inside the floor's bounds is listed, whoever put it there, so an extra one shows up
    // as a difference.
    for (const ItemObject* item : World().FindAll<ItemObject>())
        if (kLabFloor.Contains(item->Object().Position()))
            items.push_back({item->itemDetails.itemCode, item->currentItemValue});
    std::ranges::sort(items);
    return items;
}

std::string Describe(const std::vector<Carried>& items) {
    std::vector<std::string> each;
    for (const auto& [code, value] : items)
        each.push_back(fmt::format("{} {}", code, value));
    return fmt::format("[{}]", fmt::join(each, ", "));
}

Verdict Play(Crew& crew) {
    const auto carried = std::make_shared<std::vector<Carried>>();
    std::vector<RoutineHandle> trips;
    for (std::size_t index = 0; index < crew.members.size(); ++index) {
        const Ref<Bot> bot = crew.members[index].bot;
        // The routine is started inside Do so that it begins with the member's own device as the
        // current one.
        trips.push_back(crew.members[index].device->Do(
            [&] { return bot->StartRoutine(Trip(bot, static_cast<int>(index), carried)); }));
    }
    const auto tripsOver = [&] { return std::ranges::none_of(trips, &RoutineHandle::IsRunning); };
    Verdict verdict;
    if (!crew.RunUntil(tripsOver, kTripSeconds))
        verdict.faults.push_back("The trips were not over in time.");
    crew.Run(kSettleSeconds);

    // The trips add their items in the order in which they finish, while InDropArea returns a
    // sorted list. Brought as Relic 40 and then Banana 12, the list becomes Banana 12, Relic 40; a
    // device that has the Relic at 41 then differs.
    std::ranges::sort(*carried);
    // A trip that ended early has added nothing, so the count shows it even where all devices
    // agree.
    if (carried->size() != crew.members.size())
        verdict.faults.push_back(
            fmt::format("{} of {} players brought an item.", carried->size(), crew.members.size()));
    for (std::size_t index = 0; index < crew.members.size(); ++index) {
        const std::vector<Carried> seen = crew.members[index].device->Do(InDropArea);
        if (seen != *carried)
            verdict.faults.push_back(
                fmt::format("Player {} sees {} where they were left, and {} were brought.", index + 1,
                            Describe(seen), Describe(*carried)));
    }
    return verdict;
}

} // namespace

Scenario LabScenario() {
    return {"lab", "Every bot scans at the computer and carries an item from the bench across the lab", Play};
}

} // namespace drennholt
