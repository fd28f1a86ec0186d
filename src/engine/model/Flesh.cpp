/*
 * Turns an ordered list of shapes into a signed distance field, and that field into a coloured
 * triangle mesh. Combine folds one shape after another into a running distance, so their order
 * decides the result, and ShapeShowing repeats that fold so that colours follow the same joins as
 * the surface. BuildMesh picks a cell size, extracts the surface, cuts it along colour borders,
 * thins it out to the budget and only then makes vertices. Skin weights are not part of the mesh;
 * WeightsAt works them out for one point at a time.
 */
#include "engine/model/Flesh.h"

#include "engine/model/Loft.h"
#include "engine/model/Surface.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Noise.h"

#include <map>
#include <numeric>

namespace drennholt {

namespace {

using Mode = FleshShape::Mode;

/// How many times its budget of triangles the surface has before it is thinned out.
constexpr float kSurplus = 14;
/// Along the side of a cube as big as the body, for a first measure of its surface.
constexpr float kRoughCells = 24;
/// Along the longest side, whatever a recipe asks for.
constexpr float kMostCells = 256;

/// A minimum whose corner is rounded off where the two are within `blend` of each other.
float SmoothMin(float a, float b, float blend) {
    // With a `blend` of 0 the overlap is never above 0, so the division is not reached. The fillet
    // is deepest where both are equal: at a = b = 0.1 and blend = 0.2 it takes off 0.04 / 0.8 =
    // 0.05.
    const float overlap = blend - std::abs(a - b);
    return std::min(a, b) - (overlap > 0 ? overlap * overlap / (4 * blend) : 0);
}

/// The distance to what there is so far, after one more shape.
float Combine(float distance, const FleshShape& shape, Vec3 point) {
    // A shape further off than the distance so far plus `blend` would leave SmoothMin's result
    // unchanged, so it can be skipped. The first shape meets an infinite distance and is never
    // skipped.
    if (shape.mode == Mode::Add && !shape.IsBeyond(point, distance + shape.blend))
        return SmoothMin(distance, shape.Distance(point), shape.blend);
    // Cutting is the larger of the distance and the negated shape, written as a negated minimum so
    // that its edge gets the same fillet. A point 0.3 deep in the body and 0.1 deep in the cut
    // ends up 0.1 outside.
    if (shape.mode == Mode::Cut && !shape.IsBeyond(point, shape.blend - distance))
        return -SmoothMin(-distance, shape.Distance(point), shape.blend);
    return distance;
}

// `distanceSoFar` must not yet include this shape. An added shape shows where it is nearer than
// all before it, a cut where its wall has replaced the old surface, and paint only inside itself.
bool Shows(const FleshShape& shape, Vec3 point, float distanceSoFar) {
    if (!shape.color || shape.mode == Mode::Stain)
        return false;
    const float limit = shape.mode == Mode::Add   ? distanceSoFar
                        : shape.mode == Mode::Cut ? -distanceSoFar
                                                  : 0;
    return !shape.IsBeyond(point, limit) && shape.Distance(point) < limit;
}

// The number of triangles grows with the inverse square of the cell, so one rough surface is
// enough to scale from. If it has 7000 triangles and the budget is 2000, the factor is sqrt(7000 /
// 28000) = 0.5, and half the cell gives about 28000.
float CellFor(const Flesh& flesh) {
    const Vec3 size = flesh.GetBounds().Size();
    float cell = flesh.cell;
    if (cell == 0) {
        const float rough = std::cbrt(size.x * size.y * size.z) / kRoughCells;
        const auto found = static_cast<float>(FindSurface(flesh, rough).triangles.size());
        cell = rough * std::sqrt(found / (kSurplus * static_cast<float>(flesh.triangles)));
    }
    // This floor holds for a cell set by hand too: a body 2.56 long gets none below 0.01.
    return std::max(cell, std::max({size.x, size.y, size.z}) / kMostCells);
}

} // namespace

float Flesh::Distance(Vec3 point) const {
    float distance = kInfinity;
    for (const FleshShape& shape : shapes)
        distance = Combine(distance, shape, point);
    // Lumps come after the whole fold, so they run on across joins and cuts. ShapeShowing leaves
    // them out.
    return lumpDepth > 0 ? distance + lumpDepth * (2 * SmoothNoise(point / lumpSize) - 1) : distance;
}

// The four corners add up to zero, so the distance itself cancels out and only its slope is left,
// for four samples instead of the six of a central difference.
Vec3 Flesh::Normal(Vec3 point, float cell) const {
    constexpr Vec3 kTetrahedron[] = {{1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, 1}};
    constexpr float kSpread = 0.25f;
    Vec3 slope{};
    for (const Vec3 corner : kTetrahedron)
        slope += corner * Distance(point + corner * (cell * kSpread));
    // Each axis gathers 4 * kSpread * cell, which is one cell, so this quotient is already close
    // to the gradient.
    return Normalized(slope / cell);
}

int Flesh::ShapeShowing(Vec3 point) const {
    // Needs at least one shape; the first one is also the answer where no other shows.
    const FleshShape* showing = &shapes.front();
    float distance = kInfinity;
    for (const FleshShape& shape : shapes) {
        if (Shows(shape, point, distance))
            showing = &shape;
        distance = Combine(distance, shape, point);
    }
    // Looking up the colour again gives all shapes of one colour the same index, so no border
    // arises between them.
    return static_cast<int>(std::ranges::find(shapes, showing->color, &FleshShape::color) - shapes.begin());
}

Color Flesh::Stained(Color color, Vec3 point) const {
    for (const FleshShape& shape : shapes)
        if (shape.mode == Mode::Stain && shape.color) {
            const float distance = shape.Distance(point);
            // Full inside, then falling evenly: 0.025 outside with a `blend` of 0.1 covers 0.75. A
            // `blend` of 0 never reaches the division.
            const float cover = distance < 0 ? 1 : distance < shape.blend ? 1 - distance / shape.blend : 0;
            // The stain's alpha is its strength, while the result keeps the alpha it came with.
            color = Lerp(color, shape.color->WithAlpha(color.a), shape.color->a * cover);
        }
    return color;
}

SkinWeights Flesh::WeightsAt(Vec3 point) const {
    std::array<float, Mesh::kMaxBones> distances;
    distances.fill(kInfinity);
    // Each `bone` is used as an index here, so it must be below kMaxBones. Bones without an added
    // shape stay infinitely far.
    for (const FleshShape& shape : shapes)
        if (shape.mode == Mode::Add)
            distances[shape.bone] = std::min(distances[shape.bone], shape.Distance(point));

    std::array<std::uint8_t, Mesh::kMaxBones> nearest;
    std::iota(nearest.begin(), nearest.end(), 0);
    // Being stable, the sort leaves equally near bones in the order of their numbers.
    std::ranges::stable_sort(nearest, {}, [&distances](int bone) { return distances[bone]; });

    // Taking a little off every weight lets a far bone's share end at exactly nothing.
    constexpr float kNegligible = 0.02f;
    SkinWeights skin;
    // The nearest bone starts at 1 - 0.02 = 0.98, so the sum below is never zero. With `give` at
    // 0.012, a bone 0.012 further gets 0.35, and one more than about 0.047 further gets nothing;
    // its slot then repeats the nearest bone.
    for (int slot = 0; slot < Vec4::length(); ++slot) {
        const float further = distances[nearest[slot]] - distances[nearest[0]];
        skin.weights[slot] = std::max(std::exp(-further / give) - kNegligible, 0.0f);
        skin.bones[slot] = nearest[skin.weights[slot] > 0 ? slot : 0];
    }
    skin.weights /= glm::dot(skin.weights, Vec4(1));
    return skin;
}

Bounds Flesh::GetBounds() const {
    Bounds bounds;
    for (const FleshShape& shape : shapes)
        if (shape.mode == Mode::Add) {
            bounds.Include(shape.GetBounds().min);
            bounds.Include(shape.GetBounds().max);
        }
    return bounds;
}

Mesh Flesh::BuildMesh(bool textured) const {
    Surface surface = FindSurface(*this, CellFor(*this));
    CutColorBorders(surface, *this);
    Simplify(surface, triangles);

    // A point becomes one vertex for each colour that meets there, and each side that it is textured from.
    MeshBuilder builder;
    std::map<std::tuple<int, int, float, float>, std::uint32_t> vertices;
    for (const Surface::Triangle& triangle : surface.triangles) {
        const auto [a, b, c] = triangle.corners;
        // One side for the whole triangle, or its corners would be projected along different axes
        // and the texture would smear.
        const Vec3 side =
            NearestAxis(surface.points[a].normal + surface.points[b].normal + surface.points[c].normal);
        for (const int corner : triangle.corners) {
            const auto [position, normal] = surface.points[corner];
            const Vec2 uv = textured ? PlanarUv(position, side) : Vec2{};
            // Without a texture every uv is zero, so only the point and the shape keep vertices
            // apart.
            const auto [entry, isNew] = vertices.try_emplace({corner, triangle.shape, uv.x, uv.y});
            if (isNew)
                entry->second = builder.AddVertex(
                    {position, normal, uv, Stained(*shapes[triangle.shape].color, position)});
            builder.mesh.indices.push_back(entry->second);
        }
    }
    return std::move(builder.mesh);
}

} // namespace drennholt
