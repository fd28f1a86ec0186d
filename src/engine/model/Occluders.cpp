/*
 * Estimates how enclosed each vertex is and darkens it to match. Add marks the voxels that a
 * mesh's triangles pass through; Shade then sends short rays out from every vertex and sees how
 * soon they hit a marked voxel. All meshes that should cast shade must be added before the first
 * is shaded, in the same space.
 */
#include "engine/model/Occluders.h"

namespace drennholt {

namespace {

// A model 1.6 long gets voxels of 0.01, so the reach of the rays grows with the model.
constexpr float kVoxelsAlongLongestSide = 160;
constexpr int kDirections = 40;
// In voxels.
constexpr int kReach = 14;
/// A ray starts clear of the voxels of its own surface.
constexpr float kLift = 1.5f;
// Below 1, so that neighbouring samples do not step over a voxel along an edge.
constexpr float kSampleSpacing = 0.7f;

float VoxelSize(const Bounds& bounds) {
    const Vec3 size = bounds.Size();
    return std::max({size.x, size.y, size.z}) / kVoxelsAlongLongestSide;
}

} // namespace

Occluders::Occluders(const Bounds& bounds) : solid(bounds, VoxelSize(bounds), 0) {
    // A spiral by the golden angle covers the sphere evenly.
    constexpr float kGoldenAngle = 137.508f;
    for (int index = 0; index < kDirections; ++index) {
        // Equal steps in height cut a sphere into bands of equal area, so no direction counts for
        // more than another. With 40 they run from 0.975 down to -0.975.
        const float y = 1 - static_cast<float>(2 * index + 1) / kDirections;
        directions.push_back(AngleAxis(kGoldenAngle * static_cast<float>(index), kUp) *
                             Vec3(std::sqrt(1 - y * y), y, 0));
    }
}

void Occluders::Add(const Mesh& mesh) {
    for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
        const Vec3 corner = mesh.vertices[mesh.indices[first]].position;
        const Vec3 u = mesh.vertices[mesh.indices[first + 1]].position - corner;
        const Vec3 v = mesh.vertices[mesh.indices[first + 2]].position - corner;
        // At least 1, so even a tiny triangle marks its corners. A longest side of 0.03 with
        // voxels of 0.01 gives 1 + 4 = 5 steps.
        const int steps =
            1 + static_cast<int>(std::max(Length(u), Length(v)) / (solid.spacing * kSampleSpacing));
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; i + j <= steps; ++j) {
                // As i + j stays within `steps`, the samples cover the triangle and not the whole
                // parallelogram.
                const Vec2 share = Vec2(i, j) / static_cast<float>(steps);
                if (const Cell cell = solid.CellAt(corner + u * share.x + v * share.y); solid.Contains(cell))
                    solid[cell] = 1;
            }
    }
}

float Occluders::Occlusion(Vec3 position, Vec3 normal) const {
    float blocked = 0;
    float whole = 0;
    for (const Vec3 direction : directions) {
        // Rays along the normal count most, and those that point into the surface are left out of
        // both sums.
        const float weight = glm::dot(direction, normal);
        if (weight <= 0)
            continue;
        whole += weight;
        Vec3 point = position + normal * (kLift * solid.spacing);
        for (int step = 0; step < kReach; ++step) {
            point += direction * solid.spacing;
            if (const Cell cell = solid.CellAt(point); solid.Contains(cell) && solid[cell]) {
                // A near hit blocks more: the first step counts in full, the eighth by half.
                // Nothing behind the first hit matters.
                blocked += weight * (1 - static_cast<float>(step) / kReach);
                break;
            }
        }
    }
    return InverseLerp(0, whole, blocked);
}

void Occluders::Shade(Mesh& mesh, float strength) const {
    for (Vertex& vertex : mesh.vertices) {
        const float light = 1 - strength * Occlusion(vertex.position, vertex.normal);
        // Scaling the colour would scale its alpha too, so the old alpha is put back.
        vertex.color = (vertex.color * light).WithAlpha(vertex.color.a);
    }
}

} // namespace drennholt
