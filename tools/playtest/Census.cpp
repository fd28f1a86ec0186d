/*
 * Takes stock of what a running game holds and tells whether a figure keeps climbing from round to
 * round. Census::Take starts from the world's totals and takes off the loot, the players and the
 * level, while ResidentBytes asks the system about the whole process. Growth knows nothing of
 * either: it collects one number per Count call, and Fault judges the series as a whole. These
 * parts share no state.
 */
#include "playtest/Census.h"

#include "engine/audio/Mixer.h"
#include "engine/dungeon/Dungeon.h"
#include "engine/scene/Device.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "net/session/NetworkObject.h"

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace drennholt {

namespace {

/// The object and everything below it.
std::size_t CountBelow(const SceneObject& object) {
    // Starts at 1 for the object itself, so one with two childless children gives 3.
    std::size_t count = 1;
    for (const SceneObject* child : object.Children())
        count += CountBelow(*child);
    return count;
}

} // namespace

Census Census::Take() {
    Census census{
        .objects = World().ObjectCount(),
        .components = World().ComponentCount(),
        .networkObjects = World().FindAll<NetworkObject>(Inactive::Include).size(),
        .routines = World().RoutineCount(),
    };
    std::vector<const SceneObject*> apart;
    for (const ItemObject* item : World().FindAll<ItemObject>(Inactive::Include))
        apart.push_back(&item->Object());
    for (const FirstPersonController* character : World().FindAll<FirstPersonController>(Inactive::Include))
        apart.push_back(&character->Object());
    // The counts are unsigned, so each subtraction is capped at what is left: the figure stops at
    // 0 instead of wrapping round to a huge one.
    for (const SceneObject* object : apart) {
        const std::vector<Component*> components = object->GetAllInChildren<Component>(Inactive::Include);
        census.objects -= std::min(CountBelow(*object), census.objects);
        census.components -= std::min(components.size(), census.components);
        // One for each item or player, however many objects lie below it.
        census.networkObjects -= std::min<std::size_t>(1, census.networkObjects);
    }
    // The level is as large as its layout, drawn anew each round, and counted apart.
    std::vector<const SceneObject*> levels;
    for (const Dungeon* dungeon : World().FindAll<Dungeon>(Inactive::Include))
        if (const SceneObject* level = dungeon->Root()) {
            // Kept for the sounds further down, which are matched against the level's root.
            levels.push_back(level);
            const std::size_t objects = CountBelow(*level);
            census.objects -= std::min(objects, census.objects);
            census.components -=
                std::min(level->GetAllInChildren<Component>(Inactive::Include).size(), census.components);
            census.levelObjects += objects;
        }
    // A one-shot ends by itself; what could pile up is what loops or streams, beyond the loot's, the players'
    // and the level's own.
    for (const Sound& sound : Service<Mixer>().Sounds()) {
        const bool lasts = sound.loop || sound.kind == Sound::Kind::Stream;
        const auto within = [&](const std::vector<const SceneObject*>& objects) {
            return std::ranges::any_of(
                objects, [&](const SceneObject* object) { return sound.source->Object().IsWithin(*object); });
        };
        // A lasting sound without a source belongs to nobody left out, so it counts.
        if (lasts && !(sound.source && (within(apart) || within(levels))))
            ++census.sounds;
    }
    return census;
}

std::string Census::Describe() const {
    return fmt::format("{} objects, {} components, {} network objects, {} routines, {} sounds, {} objects in "
                       "the level",
                       objects, components, networkObjects, routines, sounds, levelObjects);
}

// Settled at compile time. The __has_feature test is nested because a compiler without it could
// not parse the call.
bool ResidentMemoryTellsOfLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

std::size_t ResidentBytes() {
    // What the allocator keeps free for later would read as growth: it goes back first.
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    // The system gives the figure in pages: 1000 pages of 4096 bytes make 4096000.
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

Growth::Growth(std::string what, int warmUpRounds, double allowance, double share)
    : what(std::move(what)), warmUpRounds(warmUpRounds), allowance(allowance), share(share) {}

void Growth::Count(int round, double value) {
    // Fault compares neighbours by position, so calls must come in round order.
    counts.emplace_back(round, value);
}

std::string Growth::Fault() const {
    // An index into the counts, not a round's number: with 2 warm-up rounds the base is the third
    // count, and five are needed.
    const auto settled = static_cast<std::size_t>(warmUpRounds);
    // It takes two rounds after it settled to tell a climb from a step.
    if (counts.size() < settled + 3)
        return {};
    const double base = counts[settled].second;
    // A single count that stays level or falls clears the whole series, however high it ends.
    for (std::size_t index = settled + 1; index < counts.size(); ++index)
        if (counts[index].second <= counts[index - 1].second)
            return {};
    const double last = counts.back().second;
    // With a base of 100, an allowance of 10 and a share of 0.1, a rise to 120 passes and one to
    // 121 is reported.
    if (last - base <= allowance + base * share)
        return {};
    return fmt::format("{} grew in every round from round {} to round {}: from {:.0f} to {:.0f}", what,
                       counts[settled].first, counts.back().first, base, last);
}

} // namespace drennholt
