#pragma once

#include "engine/render/Scenery.h"
#include "engine/set/Shell.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace drennholt {

/// How a room is finished. assets/sets/styles.yaml maps names to these:
///
///     office:
///       floor: carpet
///       ground: carpet           # the floor's physics material, which chooses the footsteps
///       ceiling: ceiling-tiles
///       wall: wallpaper
///       bands:                   # up the wall from the floor, with `wall` above the last
///         - {upTo: 0.12, material: skirting, depth: 0.02}
///     cave: {floor: grit, ground: rock, ceiling: rock, wall: rock, rough: {depth: 0.8, size: 2.2}}
struct RoomStyle {
    struct Band {
        float upTo = 0;
        std::shared_ptr<const Material> material;
        /// How far it stands out from the wall.
        float depth = 0;
    };

    /// Turns the room into a cave. See Rock.h.
    struct Roughness {
        /// How far the rock falls back from the room's box, at most.
        float depth = 0;
        /// From one hollow to the next.
        float size = 0;
    };

    static RoomStyle From(const DataNode& node);

    const std::shared_ptr<const Material>& Wall() const { return bands.back().material; }

    /// The meshes of a room whose floor lies at `floorHeight`.
    std::vector<MeshPart> Finish(std::span<const Panel> shell, float floorHeight) const;

    std::shared_ptr<const Material> floor;
    std::shared_ptr<const Material> ceiling;
    std::string ground;
    /// The last has no top.
    std::vector<Band> bands;
    std::optional<Roughness> rough;
};

} // namespace drennholt
