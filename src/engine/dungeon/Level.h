#pragma once

#include "engine/dungeon/Atmosphere.h"
#include "engine/dungeon/Layout.h"
#include "engine/navigation/NavMesh.h"
#include "engine/set/Set.h"

namespace drennholt {

/// A layout, furnished and put in its place in the world. Any thread may make or use one.
class Level {
public:
    /// Of the first room: far enough from the world's origin for neither to be seen or heard from the other.
    static constexpr Vec3 kOrigin{0, 0, -300};
    /// Of the point in the first room where one arrives.
    static constexpr std::string_view kEntranceTag = "DungeonEntrance";
    /// Of a point at each lit lamp that shines one way, which faces the way that it shines.
    static constexpr std::string_view kLampTag = "Lamps";

    Level(const Flow& flow, int seed) : Level(flow, Layout::Generate(flow, seed), seed) {}
    Level(const Flow& flow, Layout layout, int seed);

    static Stance PoseOf(const Layout::Room& room);
    /// On the floor at the wall, facing into the room.
    static Stance PoseOf(const Doorway& doorway);

    std::vector<Stance> Tagged(std::string_view tag) const;
    /// Of what can be walked to from the entrance. Throws `std::runtime_error` when nothing can.
    std::shared_ptr<const NavMesh> BakeNavMesh() const;

    Layout layout;
    std::shared_ptr<const Set> set;
};

} // namespace drennholt
