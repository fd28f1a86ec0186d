#pragma once

#include "engine/render/MeshBuilder.h"
#include "engine/render/Scenery.h"

namespace drennholt {

inline std::shared_ptr<const Mesh> BoxMesh(Vec3 min, Vec3 max) {
    MeshBuilder box;
    box.AddBox({min, max});
    return box.Build();
}

inline std::shared_ptr<const Material> MaterialOf(std::string_view yaml = "{}") {
    return Material::From(DataNode::Parse(yaml, "test.yaml"));
}

/// White, 3 m high and unlit, from -4 to 4 on x and z, with a wall across it at x = 0. Its walls are thick.
inline Scenery TwoRooms(Vec3 at = {}) {
    Scenery rooms{.ambient = {0.1f, 0.1f, 0.1f}};
    const auto add = [&](Vec3 min, Vec3 max) { rooms.Add(BoxMesh(at + min, at + max), MaterialOf()); };
    add({-4, -0.2f, -4}, {4, 0, 4});
    add({-4, 3, -4}, {4, 3.2f, 4});
    for (const float x : {-4.0f, 0.0f, 4.0f})
        add({x - 0.15f, 0, -4}, {x + 0.15f, 3, 4});
    for (const float z : {-4.0f, 4.0f})
        add({-4, 0, z - 0.15f}, {4, 3, z + 0.15f});
    return rooms;
}

/// On the ceiling of the left room, and strong enough to reach the right one but for the wall.
inline Lamp LeftLamp(Lamp::State state = Lamp::State::Lit) {
    return {.position = {-2, 2.9f, 0}, .range = 10, .glow = 0, .state = state};
}

} // namespace drennholt
