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
struct Patch {
    std::shared_ptr<const Material> material;
    /// In the world, with the material's colour in its vertices.
    Mesh mesh;
    std::optional<Chart> chart;
    /// For each point of the chart, or else each vertex: linear light, and in w the brightness of its
    /// flickering part.
    std::vector<Vec4> light;
};

/// The first indices of some triangles.
using Triangles = std::vector<std::size_t>;

/// Groups the triangles that lie in one plane and share a corner. Those with curved shading are in no group.
std::vector<Triangles> FlatFaces(const Mesh& mesh);

/// Cuts a piece, whose mesh has those flat faces, into patches. A chart has a point about every `texelSize`
/// metres.
std::vector<Patch> CutIntoPatches(const Scenery::Piece& piece, std::span<const Triangles> flatFaces,
                                  float texelSize);

} // namespace drennholt
