/*
 * Cuts a placed piece of scenery into the patches that are lit one by one. FlatFaces finds groups
 * of coplanar, connected triangles in the mesh, and CutIntoPatches gives each group that is large
 * enough in the world a Chart, a lattice of points to light. Everything left over becomes one last
 * patch that is lit at its vertices, with long edges split first. Each patch leaves with its light
 * sized and set to zero, ready for lamps to be added.
 */
#include "engine/render/bake/Patch.h"

#include "engine/render/MeshBuilder.h"

#include <map>
#include <numeric>
#include <utility>

namespace drennholt {

namespace {

/// A face smaller than this many texels is lit at its vertices.
constexpr float kLeastTexels = 4;
// A face too long for this gets its points further apart instead.
constexpr int kMostTexelsAcross = 512;
/// A chart's outer points stay this far inside its face, clear of the wall that it meets.
constexpr float kEdgeInset = 0.02f;
/// What is lit at its vertices needs one this often, or a pipe would pass a lamp unlit.
constexpr float kLongestEdge = 1.5f;
// The cosine of about 5.7 degrees.
constexpr float kFlat = 0.995f;

/// Copies triangles out of a mesh, with only the vertices that they use.
class Extractor {
public:
    explicit Extractor(const Mesh& whole) : whole(whole), newIndices(whole.vertices.size(), kUnused) {}

    Mesh operator()(const Triangles& triangles) {
        Mesh part;
        part.vertices.reserve(std::min(whole.vertices.size(), triangles.size() * 3));
        for (const std::size_t first : triangles)
            for (const std::uint32_t index : std::span(&whole.indices[first], 3)) {
                if (newIndices[index] == kUnused) {
                    newIndices[index] = part.vertices.size();
                    part.vertices.push_back(whole.vertices[index]);
                }
                part.indices.push_back(newIndices[index]);
            }
        // Clears only the entries just used, so that the next call starts clean without going over
        // the whole mesh's vertices.
        for (const std::size_t first : triangles)
            for (const std::uint32_t index : std::span(&whole.indices[first], 3))
                newIndices[index] = kUnused;
        part.UpdateBounds();
        return part;
    }

private:
    static constexpr std::uint32_t kUnused = ~0u;

    const Mesh& whole;
    std::vector<std::uint32_t> newIndices;
};

/// Lays the lattice along whichever edge of the first triangle wastes least.
Chart ChartOver(const Mesh& face, float texelSize) {
    const Vec3 normal = glm::normalize(face.AreaVector(0));
    const Vec3 anchor = face.vertices[face.indices[0]].position;
    Mat3 axes(1);
    Bounds extent;
    for (int edge = 0; edge < 3; ++edge) {
        const Vec3 along = glm::normalize(face.vertices[face.indices[(edge + 1) % 3]].position -
                                          face.vertices[face.indices[edge]].position);
        // A vector times this matrix is its dot product with each axis, which gives its
        // coordinates in the tried frame.
        const Mat3 tried(along, glm::cross(normal, along), normal);
        Bounds bounds;
        for (const Vertex& vertex : face.vertices)
            bounds.Include((vertex.position - anchor) * tried);
        // On a 4 by 3 rectangle a side gives a box of area 12, but the diagonal gives 5 by 4.8, or
        // 24, half of it wasted.
        if (edge == 0 || bounds.Size().x * bounds.Size().y < extent.Size().x * extent.Size().y) {
            axes = tried;
            extent = bounds;
        }
    }

    // The quarter keeps a narrow face from being inset to nothing: one 0.04 wide loses 0.01 on
    // each side.
    const Vec2 inset = glm::min(Vec2(extent.Size()) / 4.0f, kEdgeInset);
    const Vec2 size = Vec2(extent.Size()) - 2.0f * inset;
    // A length of 3.1 at a texel size of 0.25 gives 12.4, so 12 cells and 13 points, and the step
    // stretches to 0.258 to end exactly at the inset edge.
    const Vec2 cells = glm::clamp(glm::round(size / texelSize), 1.0f, kMostTexelsAcross - 1.0f);
    // The highest z puts the lattice level with the outermost vertex, in case the face is not
    // perfectly flat.
    return {.origin = anchor + axes * Vec3(Vec2(extent.min) + inset, extent.max.z),
            .across = axes[0] * (size.x / cells.x),
            .down = axes[1] * (size.y / cells.y),
            .normal = normal,
            .size = cells + 1.0f};
}

/// Halves edges until none is too long. Both triangles of an edge halve it alike, so no crack opens.
void SplitLongEdges(Mesh& mesh) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
    for (std::size_t first = 0; first < mesh.indices.size();) {
        // Fetched anew each turn, because the insert below may move the indices.
        std::uint32_t* corners = &mesh.indices[first];
        const auto length = [&](int edge) {
            return DistanceSquared(mesh.vertices[corners[edge]].position,
                                   mesh.vertices[corners[(edge + 1) % 3]].position);
        };
        const int longest = std::ranges::max({0, 1, 2}, {}, length);
        // Put this way round, a length that is NaN counts as short and the loop moves on.
        if (!(length(longest) > kLongestEdge * kLongestEdge)) {
            first += 3;
            continue;
        }

        // Brings the longest edge to the front without changing the winding.
        std::rotate(corners, corners + longest, corners + 3);
        const auto [middle, isNew] =
            middles.try_emplace(std::minmax(corners[0], corners[1]), mesh.vertices.size());
        if (isNew) {
            // Copies, since push_back may move the vertices while they are still being read.
            const Vertex a = mesh.vertices[corners[0]];
            const Vertex b = mesh.vertices[corners[1]];
            mesh.vertices.push_back({(a.position + b.position) / 2.0f, Normalized(a.normal + b.normal),
                                     (a.uv + b.uv) / 2.0f, (a.color + b.color) * 0.5f});
        }
        // Triangle a, b, c becomes a, middle, c in place, and middle, b, c goes to the end.
        // `first` stays put, so both halves are tested again: an edge of 4 m ends as four of 1 m.
        const std::uint32_t end = std::exchange(corners[1], middle->second);
        mesh.indices.insert(mesh.indices.end(), {middle->second, end, corners[2]});
    }
}

} // namespace

Vec3 Chart::PointAt(Vec2 texel) const {
    return origin + across * texel.x + down * texel.y;
}

Vec2 Chart::TexelAt(Vec3 point) const {
    // Dividing by the squared step counts in steps: with points 0.25 apart, 1 along gives 0.25 /
    // 0.0625 = 4. Height above the face drops out.
    const Vec2 texel(glm::dot(point - origin, across) / LengthSquared(across),
                     glm::dot(point - origin, down) / LengthSquared(down));
    return glm::clamp(texel, Vec2(0), Vec2(size - 1));
}

std::vector<Triangles> FlatFaces(const Mesh& mesh) {
    // Rounding lets corners match by place even where the mesh has separate vertices for them. An
    // equal corner and an equal normal together mean the same plane.
    constexpr float kPositionSteps = 500;
    constexpr float kNormalSteps = 100;
    struct Corner {
        std::array<int, 6> key;
        std::size_t triangle;
    };
    std::vector<Corner> corners;
    for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
        // A triangle without area gets a NaN normal here, fails isFlat and joins no face.
        const Vec3 normal = glm::normalize(mesh.AreaVector(first));
        const std::span indices(&mesh.indices[first], 3);
        const auto isFlat = [&](std::uint32_t index) {
            return glm::dot(mesh.vertices[index].normal, normal) > kFlat;
        };
        if (!std::ranges::all_of(indices, isFlat))
            continue;
        const glm::ivec3 n = glm::round(normal * kNormalSteps);
        for (const std::uint32_t index : indices) {
            const glm::ivec3 p = glm::round(mesh.vertices[index].position * kPositionSteps);
            corners.push_back({{p.x, p.y, p.z, n.x, n.y, n.z}, first / 3});
        }
    }
    std::ranges::sort(corners, {}, &Corner::key);

    std::vector<std::size_t> leaders(mesh.indices.size() / 3);
    std::iota(leaders.begin(), leaders.end(), 0);
    const auto leaderOf = [&leaders](std::size_t triangle) {
        // Shortens the chain as it climbs, so later lookups stay quick.
        while (leaders[triangle] != triangle)
            triangle = leaders[triangle] = leaders[leaders[triangle]];
        return triangle;
    };
    std::vector<bool> flat(leaders.size());
    for (std::size_t index = 0; index < corners.size(); ++index) {
        flat[corners[index].triangle] = true;
        if (index > 0 && corners[index].key == corners[index - 1].key)
            leaders[leaderOf(corners[index].triangle)] = leaderOf(corners[index - 1].triangle);
    }

    std::vector<Triangles> faces(leaders.size());
    for (std::size_t triangle = 0; triangle < leaders.size(); ++triangle)
        if (flat[triangle])
            faces[leaderOf(triangle)].push_back(triangle * 3);
    std::erase(faces, Triangles());
    return faces;
}

std::vector<Patch> CutIntoPatches(const Scenery::Piece& piece, std::span<const Triangles> flatFaces,
                                  float texelSize) {
    const auto& material = piece.part.material;
    MeshBuilder placed;
    placed.mesh.vertices.reserve(piece.part.mesh->vertices.size());
    // The flat faces were found in the piece's own mesh but index this copy, so Append has to keep
    // the triangles in order. Areas are then measured at world scale.
    placed.Append(*piece.part.mesh, piece.matrix, material->color);
    const Mesh& whole = placed.mesh;
    Extractor extract(whole);

    std::vector<Patch> patches;
    std::vector<bool> charted(whole.indices.size());
    for (const Triangles& face : flatFaces) {
        float area = 0;
        for (const std::size_t first : face)
            area += Length(whole.AreaVector(first));
        if (material->unlit || area < kLeastTexels * texelSize * texelSize)
            continue;
        Patch& patch = patches.emplace_back(Patch{material, extract(face)});
        patch.chart = ChartOver(patch.mesh, texelSize);
        patch.light.resize(patch.chart->size.x * patch.chart->size.y, Vec4(0));
        for (const std::size_t first : face)
            charted[first] = true;
    }

    Triangles rest;
    for (std::size_t first = 0; first < whole.indices.size(); first += 3)
        if (!charted[first])
            rest.push_back(first);
    if (!rest.empty()) {
        Patch& patch = patches.emplace_back(Patch{material, extract(rest)});
        if (!material->unlit)
            SplitLongEdges(patch.mesh);
        // Sized after the split, which adds vertices.
        patch.light.resize(patch.mesh.vertices.size(), Vec4(0));
    }
    return patches;
}

} // namespace drennholt
