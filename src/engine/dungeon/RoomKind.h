#pragma once

#include "engine/dungeon/Grid.h"
#include "engine/set/SetRecipe.h"

namespace drennholt {

/// Only doorways of one kind are joined.
struct DoorwayKind {
    DoorwayKind(const DataNode& node, Kit& kit);

    std::string name;
    /// In centimetres.
    int halfWidth = 0;
    int height = 0;
    /// Of the way through the wall.
    std::shared_ptr<const RoomStyle> style;
    /// On each side of one that is used, in front of one that is not, and half way along a loop's passage.
    Dressing frame;
    Dressing blank;
    Dressing passage;
};

struct Doorway {
    Doorway Placed(const GridPose& pose) const {
        return {pose * position, Turned(outward, pose.quarters), kind};
    }
    /// What is as wide and as high as the doorway, from `near` to `far` centimetres outside it.
    GridBox Outside(int near, int far) const;

    /// On the floor, in the middle, on the room's side of the wall.
    GridPoint position{};
    GridPoint outward{};
    std::shared_ptr<const DoorwayKind> kind;
};

/// A hand-drawn room: a set, and the places where others can be joined to it.
struct RoomKind {
    RoomKind(std::string name, const DataNode& file, Kit& kit,
             std::span<const std::shared_ptr<const DoorwayKind>> doorwayKinds, const LampOdds& usualOdds);

    std::string name;
    SetRecipe recipe;
    std::vector<GridBox> boxes;
    std::vector<Doorway> doorways;
    /// In one level.
    int most = std::numeric_limits<int>::max();
    LampOdds lampOdds;
};

} // namespace drennholt
