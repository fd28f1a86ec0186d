#pragma once

#include "engine/dungeon/RoomKind.h"

#include <map>

namespace drennholt {

/// A level's rooms and the rules by which they are joined. assets/levels/README.md explains the fields.
/// Lengths are centimetres.
struct Flow {
    /// Both ends included.
    struct Count {
        int Draw(Random& random) const { return random.Range(least, most + 1); }

        int least = 0;
        int most = 0;
    };

    struct Choice {
        std::shared_ptr<const RoomKind> room;
        int weight = 0;
    };

    /// A string of rooms, with one of `ends` after them if there are any.
    struct Line {
        Count length;
        std::vector<Choice> rooms;
        std::vector<Choice> ends;
    };

    /// The folders of assets/levels, sorted.
    static std::vector<std::string> Names();
    static std::vector<std::string> RoomNames(std::string_view level);
    /// Reads assets/levels/<level>, once a process. Throws `AssetError`.
    static std::shared_ptr<const Flow> Load(std::string_view level);

    Flow(const DataNode& file, const std::map<std::string, const DataNode*>& roomFiles);

    std::map<std::string, std::shared_ptr<const RoomKind>, std::less<>> rooms;
    std::shared_ptr<const RoomKind> start;
    Line path;
    Line branch;
    Count branches;
    Count loops;
    int longestLoopPassage = 0;
    /// Between any two rooms.
    int wall = 0;
    /// The level fits into a square with sides of this length.
    int size = 0;
    LampOdds lampOdds;
    /// The chance that all of a room's lamps are dead. It spares the first room.
    float blackout = 0;
};

} // namespace drennholt
