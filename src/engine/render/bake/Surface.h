#pragma once

#include "engine/render/Scenery.h"

#include <optional>
#include <vector>

namespace drennholt {

/// A lattice of points over a flat face, edges included, each of which becomes a texel of the light map.
struct Chart {
    Vec3 PointAt(Vec2 texel) const;
    /// Clamped to the lattice.
    Vec2 TexelAt(Vec3 point) const;
    int IndexOf(glm::ivec2 texel) const { return texel.y * size.x + texel.x; }

    Vec3 origin{};
    /// From one point to the next.
    Vec3 across{};
    Vec3 down{};
    Vec3 normal{};
    /// At least two each way.
    glm::ivec2 size{};
};

/// What is lit in one go: a large flat face with its chart, or else all the rest of a piece.
struct Surface {
    std::shared_ptr<const Material> material;
    /// In the world, with the material's colour in its vertices.
    Mesh mesh;
    std::optional<Chart> chart;
    /// For each point of the chart, or else each vertex: linear light, and in w the brightness of its
    /// flickering part.
    std::vector<Vec4> light;
};

/// Cuts a piece into surfaces, whose charts have a point about every `texelSize` metres.
std::vector<Surface> CutIntoSurfaces(const Scenery::Piece& piece, float texelSize);

/// Twice the area of the triangle that starts at that index, along its normal.
Vec3 AreaVector(const Mesh& mesh, std::size_t firstIndex);

} // namespace drennholt
