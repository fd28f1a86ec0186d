#pragma once

#include "engine/set/Prop.h"
#include "engine/set/Stance.h"

namespace drennholt {

/// Rooms and what is in them, with nothing left to chance.
struct SetContents {
    struct Water {
        /// Above the room's floor.
        float depth = 0;
        std::shared_ptr<const Material> material;
    };

    struct Room {
        Bounds box;
        std::shared_ptr<const RoomStyle> style;
        std::optional<Water> water;
    };

    struct PlacedProp {
        std::shared_ptr<const Prop> prop;
        Stance pose;
        Lamp::State state = Lamp::State::Lit;
    };

    /// Rounds the box to the millimetre, so that rooms that were moved by different sums still meet.
    void AddRoom(Room room) {
        constexpr float kSteps = 1000;
        room.box = {glm::round(room.box.min * kSteps) / kSteps, glm::round(room.box.max * kSteps) / kSteps};
        rooms.push_back(std::move(room));
    }

    std::vector<Room> rooms;
    std::vector<PlacedProp> props;
};

} // namespace drennholt
