#pragma once

#include "engine/core/Math.h"

#include <array>
#include <span>
#include <vector>

namespace drennholt {

class MeshBuilder;

/// A rectangle of floor, wall or ceiling.
struct Panel {
    /// Flat along the normal.
    Bounds area;
    /// Along one axis, into the room.
    Vec3 normal{};

    /// The box between this and the same rectangle `depth` further into the room; negative for behind.
    Bounds Extruded(float depth) const;
    /// What of a wall lies between two heights. Its area is empty when nothing does.
    Panel Between(float bottom, float top) const;
    /// Clockwise, seen from the room.
    std::array<Vec3, 4> Corners() const;
    void AddTo(MeshBuilder& builder) const;
};

/// The six sides of a box-shaped room, left open wherever one of `others` lies against it. So a doorway is
/// only a small room between two others, and a pit or an alcove one beside them. Panels that share an edge
/// share all of it, which keeps cracks out of the picture.
std::vector<Panel> ShellOf(const Bounds& room, std::span<const Bounds> others);

/// Whether two boxes have more than a side in common.
bool ShareSpace(const Bounds& a, const Bounds& b);

} // namespace drennholt
