/*
 * Gathers vertices and triangles into one mesh until `Build` hands it over. Calls that take
 * indices share vertices, while those that take positions make new ones for each face, so that its
 * edges stay sharp. `Append` adds a whole mesh, moved by a matrix. Skin and blend shapes may lag
 * behind the vertices in length, and are filled up by the next `Append` that adds to them or by
 * `Build`.
 */
#include "engine/render/MeshBuilder.h"

#include <utility>

namespace drennholt {

namespace {

// With edges of length 1 the cross product depends on the angle alone. Edges of 0.001 would
// otherwise give at most 0.000001.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    return Normalized(glm::cross(Normalized(b - a), Normalized(c - a)));
}

// The reference holds until the next new shape, which may move the others.
BlendShape& ShapeNamed(Mesh& mesh, const std::string& name) {
    const auto found = std::ranges::find(mesh.blendShapes, name, &BlendShape::name);
    return found != mesh.blendShapes.end() ? *found : mesh.blendShapes.emplace_back(BlendShape{name});
}

// The vertices before `first` are not moved by this shape, so they get zeros. `added` may be
// empty, as normals can be.
void AppendDeltas(std::vector<Vec3>& deltas, std::size_t first, const std::vector<Vec3>& added,
                  const Mat3& matrix) {
    deltas.resize(first, Vec3(0));
    for (const Vec3 delta : added)
        deltas.push_back(matrix * delta);
}

} // namespace

// Goes by position, so faces in one plane carry the texture on across their seam. On an upright
// wall u runs level and v grows downwards. Near level, `cross(normal, kUp)` shrinks towards 0 and
// gives no direction, hence `kRight`.
Vec2 PlanarUv(Vec3 position, Vec3 normal) {
    constexpr float kLevel = 0.999f;
    const Vec3 right = std::abs(normal.y) > kLevel ? kRight : Normalized(glm::cross(normal, kUp));
    return {glm::dot(position, right), glm::dot(position, glm::cross(normal, right))};
}

std::uint32_t MeshBuilder::AddVertex(const Vertex& vertex) {
    mesh.vertices.push_back(vertex);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Split from a to c. The corners must go round in order, or the halves overlap.
void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

void MeshBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    const Vec3 normal = FaceNormal(a, b, c);
    for (const Vec3 corner : {a, b, c})
        mesh.indices.push_back(AddVertex({corner, normal, PlanarUv(corner, normal), color}));
}

void MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    AddQuad(a, b, c, d, Rect{}, color);
    // The empty `Rect` above just filled the place of these, which need the normal worked out
    // there.
    for (auto vertex = mesh.vertices.end() - 4; vertex != mesh.vertices.end(); ++vertex)
        vertex->uv = PlanarUv(vertex->position, vertex->normal);
}

void MeshBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Rect& uv, Color color) {
    const Vec3 normal = FaceNormal(a, b, c);
    const std::uint32_t first = AddVertex({a, normal, uv.min, color});
    AddVertex({b, normal, {uv.max.x, uv.min.y}, color});
    AddVertex({c, normal, uv.max, color});
    AddVertex({d, normal, {uv.min.x, uv.max.y}, color});
    AddQuad(first, first + 1, first + 2, first + 3);
}

void MeshBuilder::AddBox(const Bounds& box, Color color) {
    const Vec3 half = box.Size() * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 centre = box.Center();
            Vec3 u{};
            Vec3 v{};
            centre[axis] += side * half[axis];
            // The sign turns u round on the lower side, and with it the order of the corners, so
            // that both faces point outwards.
            u[(axis + 1) % 3] = side * half[(axis + 1) % 3];
            v[(axis + 2) % 3] = half[(axis + 2) % 3];
            AddQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, color);
        }
}

void MeshBuilder::Append(const Mesh& other, const Mat4& matrix, Color tint) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const Mat3 linear(matrix);
    // Keeps normals square to the surface under uneven scaling. The matrix must have an inverse,
    // so no axis may be scaled to 0.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (const Vertex& vertex : other.vertices)
        mesh.vertices.push_back({matrix * Vec4(vertex.position, 1), Normalized(normalMatrix * vertex.normal),
                                 vertex.uv, vertex.color * tint});

    // A mirroring matrix turns triangles inside out. Swapping the second and third corners, 0 2 1
    // for 0 1 2, turns them back.
    const int mirrored = glm::determinant(linear) < 0 ? 1 : 0;
    for (std::size_t index = 0; index < other.indices.size(); index += 3) {
        const std::uint32_t* corners = &other.indices[index];
        AddTriangle(first + corners[0], first + corners[1 + mirrored], first + corners[2 - mirrored]);
    }

    if (!other.skin.empty()) {
        // Earlier vertices without a skin follow bone 0 at full weight. Bone numbers are copied as
        // they are, so both meshes must count their bones alike.
        mesh.skin.resize(first);
        mesh.skin.insert(mesh.skin.end(), other.skin.begin(), other.skin.end());
    }
    for (const BlendShape& added : other.blendShapes) {
        BlendShape& shape = ShapeNamed(mesh, added.name);
        // Deltas are offsets, so they take the matrix without its movement.
        AppendDeltas(shape.positions, first, added.positions, linear);
        AppendDeltas(shape.normals, first, added.normals, normalMatrix);
    }
}

std::shared_ptr<const Mesh> MeshBuilder::Build() {
    const std::size_t count = mesh.vertices.size();
    if (!mesh.skin.empty())
        mesh.skin.resize(count);
    // Each shape leaves with one delta a vertex, zero where it has nothing to say.
    for (BlendShape& shape : mesh.blendShapes) {
        shape.positions.resize(count, Vec3(0));
        shape.normals.resize(count, Vec3(0));
    }
    // The last chance to do so, as the mesh is const from here on. The exchange leaves the builder
    // empty, ready for another mesh.
    mesh.UpdateBounds();
    return std::make_shared<const Mesh>(std::exchange(mesh, {}));
}

} // namespace drennholt
