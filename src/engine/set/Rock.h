#pragma once

#include "engine/physics/CollisionMesh.h"
#include "engine/set/RoomStyle.h"

#include <unordered_map>

namespace drennholt {

/// The shells of rough rooms, as one skin: its corners are rounded off, and it is hollowed by noise that
/// depends only on where it is. So it has no seam from room to room. It falls back from the rooms' boxes,
/// their floors only a little, and comes into them only at their corners. Where it meets a room that is not
/// rough it stays put.
class Rock {
public:
    /// How far rounding moves a corner, at most.
    static constexpr float kRounding = 0.5f;

    /// The panels' corners must be on the grid.
    void Add(std::span<const Panel> shell, const RoomStyle::Roughness& roughness);
    /// Once, after the last `Add`.
    void Weather();

    // Of a shell that was added.
    std::vector<MeshPart> Parts(std::span<const Panel> shell, const RoomStyle& style) const;
    std::shared_ptr<const CollisionMesh> Solid(std::span<const Panel> shell) const;

private:
    struct Point {
        Vec3 position{};
        Vec3 normal{};
        RoomStyle::Roughness roughness;
        /// The points before and after this one, in each square that it is a corner of.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> fan;
        bool pinned = false;
    };

    /// By point. A pass moves each value most of the way to the mean of its neighbours'.
    std::vector<Vec3> Smoothed(Vec3 Point::* field, int passes) const;
    void UpdateNormals();
    std::shared_ptr<const Mesh> MeshOf(std::span<const Panel> panels) const;

    std::vector<Point> points;
    std::unordered_map<std::uint64_t, std::uint32_t> pointsByPlace;
};

bool IsOnRockGrid(Vec3 point);

} // namespace drennholt
