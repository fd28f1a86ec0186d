#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace drennholt {

struct Vertex {
    Vec3 position{};
    Vec3 normal = kUp;
    Vec2 uv{};
    /// Multiplies the material's colour.
    Color color = kWhite;
};

/// The bones that move one vertex. The weights add up to 1.
struct SkinWeights {
    std::array<std::uint8_t, 4> bones{};
    Vec4 weights{1, 0, 0, 0};
};

/// What is added to each vertex at full weight. `normals` may be empty.
struct BlendShape {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
};

/// Triangles whose front is the side that cross(b - a, c - a) points to. A mesh is shared as
/// `std::shared_ptr<const Mesh>`, and must not change once it has been drawn.
struct Mesh {
    static constexpr int kMaxBones = 48;

    /// Call after the last change to the vertices or the skin. `MeshBuilder` does.
    void UpdateBounds();
    /// The area of the triangle that starts at that index, along its normal.
    Vec3 AreaVector(std::size_t firstIndex) const;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Empty, or one a vertex.
    std::vector<SkinWeights> skin;
    std::vector<BlendShape> blendShapes;
    /// Only in baked scenery, one a vertex: its place in the light map, or else its light.
    std::vector<Vec4> bakedLight;

    Bounds bounds;
    /// By bone, of the vertices that it moves, in the bind pose.
    std::vector<Bounds> boneBounds;
};

} // namespace drennholt
