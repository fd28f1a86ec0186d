#pragma once

#include "engine/render/View.h"

#include <optional>
#include <span>
#include <vector>

namespace drennholt {

/// Box-shaped rooms that can be seen into only from each other, where they touch.
class Floorplan {
public:
    struct Room {
        Bounds box;
        /// How far behind its box its walls may lie.
        float slack = 0;
    };

    Floorplan() = default;
    explicit Floorplan(std::span<const Room> plan);

    bool IsEmpty() const { return rooms.empty(); }
    /// The index of the room that the point is in, or else nearest to. There must be a room.
    std::size_t RoomAt(Vec3 point) const;
    /// The rooms of which the view may see something, slack included. None when the eye is in no room.
    std::optional<std::vector<Bounds>> RoomsInSight(const View& view) const;

private:
    struct Opening {
        Bounds bounds;
        std::size_t leadsTo;
    };

    struct LinkedRoom {
        Bounds box;
        Bounds withSlack;
        std::vector<Opening> openings;
    };

    std::vector<LinkedRoom> rooms;
};

} // namespace drennholt
