#pragma once

#include "engine/set/Prop.h"
#include "engine/set/RoomStyle.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace drennholt {

/// Furnished rooms, from a file in assets/sets. Only `rooms` is required:
///
///     rooms:                       # open into each other wherever they touch; keep 0.2 m of wall elsewhere
///       - {from: [-3, 0, -3], to: [3, 2.8, 3], style: office}
///     props:                       # see `Prop`
///       - {prop: locker, at: [2, 0, 2.7], turn: 180, repeat: {count: 3, step: [-0.5, 0, 0]}}
///       - {prop: ceiling-light, at: [0, 2.8, 0], state: Flickering}
///     lamps:                       # light without a fitting
///       - {at: [0, 1, 0], color: "#ffb030", glow: 0}
///     fittings:                    # a model's recipe, for what there is one of; it blocks nobody's way
///       parts: [{decal: [0.6, 0.9], material: poster-door, at: [0, 1.6, -2.99]}]
///     solids:                      # what does
///       - {from: [-3, 0, 1], to: [-2, 1, 3]}
///     spots:                       # become objects of these names, for a scene to put things on
///       Entrance: {at: [0, 0, -2], turn: 90}
///
/// `turn` is a yaw, or [pitch, yaw, roll].
class Set {
public:
    /// Reads assets/sets/<name>.yaml, once a process. Throws `AssetError`.
    static std::shared_ptr<const Set> Load(std::string_view name);

    explicit Set(const DataNode& file);

    /// Builds the meshes, on any thread.
    void AddScenery(Scenery& scenery, const Mat4& matrix = Mat4(1)) const;
    /// Gives the object the colliders and the spots as children, in its own space.
    void AddObjects(SceneObject& object) const;

private:
    struct Pose {
        static Pose From(const DataNode& node);
        Mat4 Matrix() const { return ComposeMatrix(position, rotation, Vec3(1)); }

        Vec3 position{};
        Quat rotation = kNoRotation;
    };

    struct Room {
        Bounds box;
        RoomStyle style;
        std::vector<Panel> shell;
    };

    struct PlacedProp {
        Prop prop;
        Pose pose;
        Lamp::State state;
    };

    void ReadRooms(const DataNode& list);
    void ReadProp(const DataNode& node);

    std::vector<Room> rooms;
    std::vector<PlacedProp> props;
    std::vector<Lamp> lamps;
    std::optional<Model> fittings;
    std::vector<Bounds> solids;
    std::vector<std::pair<std::string, Pose>> spots;
};

} // namespace drennholt
