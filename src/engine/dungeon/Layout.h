#pragma once

#include "engine/dungeon/Flow.h"

namespace drennholt {

/// Which rooms a level has, where they are, and how they are joined.
struct Layout {
    using Neighbours = std::vector<std::optional<std::size_t>>;

    struct Room {
        Doorway DoorwayAt(std::size_t index) const { return kind->doorways[index].Placed(pose); }

        std::shared_ptr<const RoomKind> kind;
        GridPose pose;
        /// By doorway: the room that it leads to.
        Neighbours neighbours = Neighbours(kind->doorways.size());
    };

    /// The way from one doorway to another: through a wall, or round a loop.
    struct Passage {
        std::shared_ptr<const DoorwayKind> kind;
        /// In order; they touch, and there is an odd number of them.
        std::vector<GridBox> boxes;
        bool closesLoop = false;
    };

    /// The same for a flow and a seed with any compiler or processor. It always ends: a try that runs into a
    /// corner is followed by one from a derived seed, and a flow that keeps failing is asked for less and
    /// less, down to its first room alone.
    static Layout Generate(const Flow& flow, int seed);

    /// Changes with any room's kind or place, and with any passage.
    std::uint64_t Hash() const;

    /// The main path comes first, from the start.
    std::vector<Room> rooms;
    std::vector<Passage> passages;
    /// How many rooms, branches and loops it was let off; 0 when it is all that the flow asks for.
    int shortfall = 0;
};

} // namespace drennholt
