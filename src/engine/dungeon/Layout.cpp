/*
 * Searches for a layout by random tries. `Layout::Generate` gives each `Builder` a fresh seed, and
 * the builder adds the start room, the main path, the branches and then the loops, giving up when
 * a stage falls too short. Rooms after the first go in one at a time through `Extend`, `Attach`
 * and `Fits`, and `taken` holds the boxes that later ones must keep clear of. The order of random
 * draws is part of the result: one draw more or fewer changes what a seed gives.
 */
#include "engine/dungeon/Layout.h"

#include "engine/dungeon/LoopPassage.h"

#include <numeric>

namespace drennholt {

namespace {

// Tries 0 to 199 ask for all of it, 200 to 399 let off one room, branch and loop, and so on.
constexpr int kTriesBeforeAskingLess = 200;
/// In doorways, the other way round. A shorter loop is not worth having, and a longer one would be a short
/// cut past most of the level.
constexpr int kShortestLoop = 4;
constexpr int kLongestLoop = 6;

/// One try at a layout.
class Builder {
public:
    Builder(const Flow& flow, std::uint64_t seed, int shortfall)
        : flow(flow), random(seed), layout{.shortfall = shortfall}, extent(flow.start->boxes.front()) {}

    std::optional<Layout> Run() && {
        Add({flow.start});
        if (!AddPath() || !AddBranches() || !AddLoops())
            return std::nullopt;
        return std::move(layout);
    }

private:
    struct Exit {
        std::size_t room;
        std::size_t doorway;
    };

    bool AddPath() {
        const int wanted = flow.path.length.Draw(random) - layout.shortfall;
        for (int step = 0; step < wanted; ++step)
            if (!Extend(LastRoom(), flow.path.rooms))
                return false;
        // The end room is let off only below 0: a drawn length of 2 with a shortfall of 2 still
        // needs an end, and with 3 the start may stand alone.
        return flow.path.ends.empty() || wanted < 0 || Extend(LastRoom(), flow.path.ends);
    }

    bool AddBranches() {
        const int wanted = flow.branches.Draw(random);
        // Taken before a branch is added, so branches grow from the start and the main path, not
        // from one another.
        std::vector<std::size_t> roots(layout.rooms.size());
        std::iota(roots.begin(), roots.end(), 0);
        random.Shuffle(roots);
        int added = 0;
        for (const std::size_t root : roots)
            if (added < wanted && AddBranch(root))
                ++added;
        // `wanted` is what to aim for, `least` what must be reached: with a least of 2 and a
        // shortfall of 1, one branch will do.
        return added >= flow.branches.least - layout.shortfall;
    }

    /// A branch that runs into a corner just ends there.
    bool AddBranch(std::size_t root) {
        std::size_t tip = root;
        for (int left = flow.branch.length.Draw(random); left > 0 && Extend(tip, flow.branch.rooms); --left)
            tip = LastRoom();
        // One added room is enough to count, with or without an end. With no `ends` listed,
        // `Extend` has nothing to try and returns false.
        return Extend(tip, flow.branch.ends) || tip != root;
    }

    bool AddLoops() {
        const int wanted = flow.loops.Draw(random);
        const std::vector<Exit> exits = FreeExits(0, layout.rooms.size());
        int added = 0;
        for (std::size_t first = 0; first < exits.size(); ++first)
            for (std::size_t second = 0; second < first && added < wanted; ++second)
                if (AddLoop(exits[first], exits[second]))
                    ++added;
        return added >= flow.loops.least - layout.shortfall;
    }

    bool AddLoop(Exit a, Exit b) {
        if (!IsFree(a) || !IsFree(b))
            return false;
        const Doorway from = DoorwayOf(a);
        const Doorway to = DoorwayOf(b);
        const std::vector<GridBox> boxes = LoopPassage(from, to, flow.wall, flow.longestLoopPassage);
        if (boxes.empty())
            return false;

        // Each end has to go through its own room's wall.
        std::vector<GridBox> beyondWalls = boxes;
        // A box that starts at a doorway touches that room and would fail `IsClear`. Less the
        // wall, it is exactly one wall away, which passes. A lone box is both front and back and
        // is trimmed at both ends.
        Trim(beyondWalls.front(), from.outward);
        Trim(beyondWalls.back(), to.outward);
        if (!std::ranges::all_of(beyondWalls, [this](const GridBox& box) { return IsClear(box); }) ||
            AreWithin(kShortestLoop - 1, a.room, b.room) || !AreWithin(kLongestLoop, a.room, b.room))
            return false;
        taken.insert(taken.end(), boxes.begin(), boxes.end());
        Join(a, b, {from.kind, boxes, true});
        return true;
    }

    // With a wall of 20, a box from 100 to 400 along x becomes 120 to 400 for an inward of +x, and
    // 100 to 380 for -x.
    void Trim(GridBox& box, GridPoint inward) const {
        (inward.x + inward.z > 0 ? box.min : box.max) += inward * flow.wall;
    }

    // Searches outwards room by room with no record of where it has been, so the work grows
    // steeply with `doorways`. From a room to itself it is true at 0, which also rules out a loop
    // between two doorways of one room.
    bool AreWithin(int doorways, std::size_t from, std::size_t to) const {
        const auto leadsThere = [&](std::optional<std::size_t> next) {
            return next && AreWithin(doorways - 1, *next, to);
        };
        return from == to || (doorways > 0 && std::ranges::any_of(layout.rooms[from].neighbours, leadsThere));
    }

    /// Joins one of the choices to the room. The same kind twice running is the last resort.
    bool Extend(std::size_t room, std::vector<Flow::Choice> choices) {
        std::erase_if(choices, [this](const Flow::Choice& choice) {
            return std::ranges::count(layout.rooms, choice.room, &Layout::Room::kind) >= choice.room->most;
        });
        std::vector<std::shared_ptr<const RoomKind>> order = DrawAll(std::move(choices));
        std::ranges::stable_partition(order,
                                      [&](const auto& kind) { return kind != layout.rooms[room].kind; });

        const std::vector<Exit> exits = FreeExits(room, room + 1);
        for (const auto& kind : order)
            for (const Exit exit : exits)
                if (Attach(exit, kind))
                    return true;
        return false;
    }

    std::vector<std::shared_ptr<const RoomKind>> DrawAll(std::vector<Flow::Choice> choices) {
        std::vector<std::shared_ptr<const RoomKind>> order;
        while (!choices.empty()) {
            int total = 0;
            for (const Flow::Choice& choice : choices)
                total += choice.weight;
            auto drawn = choices.begin();
            // With weights 3 and 1 the draw is 0 to 3: 0, 1 and 2 take the first, while 3 less 3
            // leaves 0 and takes the second.
            for (int draw = random.Range(0, total); draw >= drawn->weight; ++drawn)
                draw -= drawn->weight;
            order.push_back(drawn->room);
            choices.erase(drawn);
        }
        return order;
    }

    bool Attach(Exit exit, const std::shared_ptr<const RoomKind>& kind) {
        const Doorway from = DoorwayOf(exit);
        const std::size_t count = kind->doorways.size();
        const std::size_t first = random.Range(0, static_cast<int>(count));
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t index = (first + step) % count;
            const Doorway& own = kind->doorways[index];
            if (own.kind != from.kind)
                continue;
            GridPose pose;
            while (Turned(own.outward, pose.quarters) != -from.outward)
                ++pose.quarters;
            // Puts the new doorway straight across the wall: from x 300 facing +x with a wall of
            // 20, it lands at x 320.
            pose.offset = from.position + from.outward * flow.wall - Turned(own.position, pose.quarters);
            if (!Fits(*kind, pose))
                continue;
            Add({kind, pose});
            Join(exit, {LastRoom(), index}, {from.kind, {from.Outside(0, flow.wall)}});
            return true;
        }
        return false;
    }

    bool Fits(const RoomKind& kind, const GridPose& pose) const {
        GridBox whole = extent;
        for (const GridBox& box : kind.boxes)
            whole = whole.With(pose * box);
        const GridPoint size = whole.max - whole.min;
        return std::max(size.x, size.z) <= flow.size &&
               std::ranges::all_of(kind.boxes, [&](const GridBox& box) { return IsClear(pose * box); });
    }

    // Exactly one wall apart is clear: where two boxes overlap along z and the wall is 20, one
    // that ends at x 100 allows another from 120 but not from 119.
    bool IsClear(const GridBox& box) const {
        return std::ranges::none_of(taken,
                                    [&](const GridBox& other) { return box.IsCloserThan(flow.wall, other); });
    }

    void Add(Layout::Room room) {
        for (const GridBox& box : room.kind->boxes) {
            taken.push_back(room.pose * box);
            extent = extent.With(taken.back());
        }
        layout.rooms.push_back(std::move(room));
    }

    // Set on both sides, which uses up both exits and lets `AreWithin` walk either way. The rooms
    // must already be in the layout.
    void Join(Exit a, Exit b, Layout::Passage passage) {
        layout.rooms[a.room].neighbours[a.doorway] = b.room;
        layout.rooms[b.room].neighbours[b.doorway] = a.room;
        layout.passages.push_back(std::move(passage));
    }

    /// Shuffled.
    std::vector<Exit> FreeExits(std::size_t firstRoom, std::size_t endRoom) {
        std::vector<Exit> exits;
        for (std::size_t room = firstRoom; room < endRoom; ++room)
            for (std::size_t doorway = 0; doorway < layout.rooms[room].neighbours.size(); ++doorway)
                if (IsFree({room, doorway}))
                    exits.push_back({room, doorway});
        random.Shuffle(exits);
        return exits;
    }

    bool IsFree(Exit exit) const { return !layout.rooms[exit.room].neighbours[exit.doorway]; }
    Doorway DoorwayOf(Exit exit) const { return layout.rooms[exit.room].DoorwayAt(exit.doorway); }
    std::size_t LastRoom() const { return layout.rooms.size() - 1; }

    const Flow& flow;
    Random random;
    Layout layout;
    std::vector<GridBox> taken;
    GridBox extent;
};

} // namespace

Layout Layout::Generate(const Flow& flow, int seed) {
    Random seeds(static_cast<std::uint32_t>(seed));
    // Ends because the shortfall keeps growing, until the path, branches and loops are all let
    // off.
    for (int tries = 0;; ++tries)
        if (auto layout = Builder(flow, seeds.Next64(), tries / kTriesBeforeAskingLess).Run())
            return std::move(*layout);
}

std::uint64_t Layout::Hash() const {
    // FNV-1a, a number at a time.
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
    const auto add = [&hash](std::initializer_list<int> numbers) {
        // Cut to 32 bits first, so a negative number does not flip the upper half of the hash.
        for (const int number : numbers)
            hash = (hash ^ static_cast<std::uint32_t>(number)) * kPrime;
    };
    for (const Room& room : rooms) {
        for (const unsigned char letter : room.kind->name)
            add({letter});
        add({room.pose.offset.x, room.pose.offset.y, room.pose.offset.z, room.pose.quarters});
    }
    for (const Passage& passage : passages)
        for (const auto& [min, max] : passage.boxes)
            add({min.x, min.y, min.z, max.x, max.y, max.z});
    return hash;
}

} // namespace drennholt
