#pragma once

#include "engine/render/Mesh.h"

#include <memory>

namespace drennholt {

/// Collects triangles into a mesh. Corners go clockwise, seen from the front.
class MeshBuilder {
public:
    /// Returns the vertex's index.
    std::uint32_t AddVertex(const Vertex& vertex);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // Flat faces, textured in metres by where they are, so that neighbours in a plane continue each other.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = kWhite);
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color = kWhite);
    void AddBox(const Bounds& box, Color color = kWhite);

    /// A flat quad that shows the `uv` part of a texture, with its top left corner at `a`.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Rect& uv, Color color = kWhite);

    /// Keeps the skin, and joins blend shapes by name. A mirroring matrix keeps the fronts in front.
    void Append(const Mesh& other, const Mat4& matrix = Mat4(1), Color tint = kWhite);

    bool IsEmpty() const { return mesh.indices.empty(); }

    /// Leaves the builder empty.
    std::shared_ptr<const Mesh> Build();

    /// What has been added so far.
    Mesh mesh;
};

/// The texture coordinates, in metres, of a point on a face: upright on walls, and north up on floors.
Vec2 PlanarUv(Vec3 position, Vec3 normal);

} // namespace drennholt
