/*
 * Merges the panels of rough rooms into one grid of shared points, moves those points and cuts
 * meshes out of the result. Add() collects the points and their neighbours, Weather() rounds and
 * hollows them, and Parts() and Solid() then read them through MeshOf(). KeyOf() links the stages:
 * a moved point is still found by the place where it was drawn, so the panels asked for later must
 * match those that were added.
 */
#include "engine/set/Rock.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/Noise.h"

namespace drennholt {

namespace {

constexpr float kGrid = 0.5f;
constexpr int kRoundingPasses = 3;
constexpr int kDirectionPasses = 6;
/// Feet and furniture need a floor that is nearly where it was drawn.
constexpr float kFloorShare = 0.1f;
/// Beds of rock lie flat, so hollows are wider than they are high.
constexpr Vec3 kBedding{1, 1.7f, 1};
constexpr float kCragShare = 0.35f;
constexpr float kCragsAHollow = 2.7f;
/// Light hardly gets into the deepest hollows.
constexpr float kDeepestShade = 0.55f;

// Each axis has 21 bits of the key. The grid index is shifted by 2^20 to make it positive, so x =
// 1.5 becomes 3 + 1048576. Rounding lets corners that differ by float error share a key; 2^20
// squares or more from the origin, the axes would run into each other.
std::uint64_t KeyOf(Vec3 point) {
    constexpr int kBits = 21;
    const glm::u64vec3 cell(glm::round(point / kGrid) + static_cast<float>(1 << (kBits - 1)));
    return cell.x << 2 * kBits | cell.y << kBits | cell.z;
}

/// Visits the corners of each square of the grid on a panel, clockwise.
template <class Visit>
void ForEachSquare(const Panel& panel, Visit visit) {
    const std::array corners = panel.Corners();
    const Vec3 right = Normalized(corners[1] - corners[0]) * kGrid;
    const Vec3 down = Normalized(corners[3] - corners[0]) * kGrid;
    // The count is rounded, not cut off, so a side of 3 that comes out as 2.9999 still has 6
    // squares.
    for (int row = 0; row < RoundToInt(Distance(corners[0], corners[3]) / kGrid); ++row) {
        for (int column = 0; column < RoundToInt(Distance(corners[0], corners[1]) / kGrid); ++column) {
            const Vec3 first =
                corners[0] + right * static_cast<float>(column) + down * static_cast<float>(row);
            visit(std::array{first, first + right, first + right + down, first + down});
        }
    }
}

/// From 0 to 1.
float HollowAt(Vec3 point, float size) {
    const Vec3 place = point * kBedding / size;
    // Folding the noise about 0.5 makes sharp creases: 0.5 gives 0, while 0.2 and 0.8 both give
    // 0.6.
    const float crags = std::abs(2 * SmoothNoise(place * kCragsAHollow) - 1);
    return Lerp(glm::smoothstep(0.15f, 0.85f, SmoothNoise(place)), crags, kCragShare);
}

} // namespace

void Rock::Add(std::span<const Panel> shell, const RoomStyle::Roughness& roughness) {
    for (const Panel& panel : shell) {
        ForEachSquare(panel, [&](const std::array<Vec3, 4>& corners) {
            std::array<std::uint32_t, 4> ring{};
            for (std::size_t corner = 0; corner < ring.size(); ++corner) {
                // Panels that meet share the point, and the first to reach it decides its
                // roughness.
                const auto [entry, isNew] = pointsByPlace.try_emplace(KeyOf(corners[corner]), points.size());
                if (isNew)
                    points.push_back({.position = corners[corner], .roughness = roughness});
                ring[corner] = entry->second;
            }
            for (std::size_t corner = 0; corner < ring.size(); ++corner)
                points[ring[corner]].fan.emplace_back(ring[(corner + 3) % 4], ring[(corner + 1) % 4]);
        });
    }
}

void Rock::Weather() {
    // At the skin's edge, the squares around a point do not close into a ring.
    for (Point& point : points)
        for (const auto& square : point.fan)
            point.pinned |= std::ranges::none_of(
                point.fan, [&](const auto& other) { return other.first == square.second; });

    // Kept aside until the loop below, so that the normals are taken from the shape as drawn. The
    // pins must be known by now, as smoothing skips pinned points.
    const std::vector<Vec3> rounded = Smoothed(&Point::position, kRoundingPasses);
    UpdateNormals();
    // Along the true normals, the two sides of a sharp edge would be pushed through each other.
    const std::vector<Vec3> inward = Smoothed(&Point::normal, kDirectionPasses);
    for (std::size_t index = 0; index < points.size(); ++index) {
        Point& point = points[index];
        // A floor, where y is 0.7 or more, gets a tenth of the depth: 0.8 becomes at most 0.08.
        // Where y is 0.2 or less, as on walls and ceilings, the full depth applies.
        const float share = Lerp(1.0f, kFloorShare, glm::smoothstep(0.2f, 0.7f, inward[index].y));
        // Takes the noise at the place as drawn, as MeshOf() does for its shade, so the dark spots
        // fall on the hollows.
        const float depth = HollowAt(point.position, point.roughness.size) * point.roughness.depth * share;
        if (!point.pinned)
            point.position = rounded[index] - inward[index] * depth;
    }
    UpdateNormals();
}

std::vector<Vec3> Rock::Smoothed(Vec3 Point::* field, int passes) const {
    std::vector<Vec3> values;
    values.reserve(points.size());
    for (const Point& point : points)
        values.push_back(point.*field);
    for (int pass = 0; pass < passes; ++pass) {
        // Reading from a copy keeps the result independent of the order of the points.
        const std::vector<Vec3> old = values;
        for (std::size_t index = 0; index < points.size(); ++index)
            if (const Point& point = points[index]; !point.pinned)
                for (const auto& [before, after] : point.fan)
                    values[index] += (old[after] - old[index]) / (point.fan.size() + 1.0f);
    }
    return values;
}

// The cross products keep their lengths in the sum, so larger squares count for more.
void Rock::UpdateNormals() {
    for (Point& point : points) {
        Vec3 sum{};
        for (const auto& [before, after] : point.fan)
            sum +=
                glm::cross(points[after].position - point.position, points[before].position - point.position);
        point.normal = Normalized(sum);
    }
}

std::shared_ptr<const Mesh> Rock::MeshOf(std::span<const Panel> panels) const {
    MeshBuilder builder;
    for (const Panel& panel : panels) {
        // Not shared between panels, each of which has the texture its own way round.
        std::unordered_map<std::uint64_t, std::uint32_t> vertices;
        const auto vertexAt = [&](Vec3 corner) {
            const auto [entry, isNew] = vertices.try_emplace(KeyOf(corner), builder.mesh.vertices.size());
            if (isNew) {
                // Position and normal come from the weathered point, but the texture is laid out
                // by the flat corner. at() throws for a corner that was never added.
                const Point& point = points[pointsByPlace.at(entry->first)];
                const float shade = Lerp(1.0f, kDeepestShade, HollowAt(corner, point.roughness.size));
                builder.AddVertex(
                    {point.position, point.normal, PlanarUv(corner, panel.normal), {shade, shade, shade}});
            }
            return entry->second;
        };
        ForEachSquare(panel, [&](const std::array<Vec3, 4>& corners) {
            const std::array ring{vertexAt(corners[0]), vertexAt(corners[1]), vertexAt(corners[2]),
                                  vertexAt(corners[3])};
            builder.AddQuad(ring[0], ring[1], ring[2], ring[3]);
        });
    }
    return builder.Build();
}

std::vector<MeshPart> Rock::Parts(std::span<const Panel> shell, const RoomStyle& style) const {
    std::vector<MeshPart> parts;
    for (const Panel& panel : shell) {
        const auto& level = panel.normal.y > 0 ? style.floor : style.ceiling;
        parts.push_back({MeshOf({&panel, 1}), panel.normal.y == 0 ? style.Wall() : level});
    }
    return parts;
}

std::shared_ptr<const CollisionMesh> Rock::Solid(std::span<const Panel> shell) const {
    // Built the same way as the mesh that is drawn, so what is walked on matches what is seen.
    const std::shared_ptr<const Mesh> mesh = MeshOf(shell);
    std::vector<Vec3> positions;
    positions.reserve(mesh->vertices.size());
    for (const Vertex& vertex : mesh->vertices)
        positions.push_back(vertex.position);
    return std::make_shared<const CollisionMesh>(std::move(positions), mesh->indices);
}

bool IsOnRockGrid(Vec3 point) {
    // Multiples of 0.5 are exact in a float, so the comparison can be exact: 1.5 passes, while 1.3
    // rounds to 1.5 and fails.
    return glm::round(point / kGrid) * kGrid == point;
}

} // namespace drennholt
