/*
 * Samples the distance to the flesh on a grid and builds a closed mesh where its sign changes.
 * Each cell that the surface passes through gets one point, and each grid edge that it crosses
 * gets a quad joining the points of the four cells around it. The constructor of `Net` does all
 * the work, sampling first, since the quads and their points are read from the samples.
 */
#include "engine/model/Surface.h"
#include "engine/model/VoxelGrid.h"

#include <bit>

namespace drennholt {

namespace {

constexpr Cell kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr int kNoPoint = -1;

/// With air all round, so that the surface closes.
Bounds RoomFor(const Flesh& flesh, float cell) {
    // There must be at least one shape, as the largest of none is undefined.
    const float widestBlend = std::ranges::max(flesh.shapes, {}, &FleshShape::blend).blend;
    const float margin = widestBlend / 2 + flesh.lumpDepth + 2 * cell;
    const Bounds bounds = flesh.GetBounds();
    return {bounds.min - margin, bounds.max + margin};
}

/// One sample stands for a whole block that is well clear of the surface, which nearly all are.
void SampleBlock(VoxelGrid<float>& distances, const Flesh& flesh, Cell first, int side) {
    constexpr float kClearance = 1.1f;
    // The first block is a cube with a power of two as its side, so parts of it may stick out of
    // the grid.
    if (!distances.Contains(first))
        return;
    const auto width = static_cast<float>(side);
    const float distance = flesh.Distance(distances.PointAt(Vec3(first) + (width - 1) / 2));
    // In a block of side 4 the samples lie within 2.6 cells of the centre, while the surface must
    // be more than 4.4 away. Such a block gets only a rough distance, which serves for its sign.
    // Others are split into eight, down to single samples.
    if (side == 1 || std::abs(distance) > kClearance * width * distances.spacing + flesh.lumpDepth)
        ForEachCell(first, glm::min(first + side, distances.size),
                    [&](Cell cell) { distances[cell] = distance; });
    else
        ForEachCell(Cell(0), Cell(2),
                    [&](Cell half) { SampleBlock(distances, flesh, first + half * (side / 2), side / 2); });
}

class Net {
public:
    Net(const Flesh& flesh, float cell)
        : flesh(flesh), distances(RoomFor(flesh, cell), cell, 0),
          points(RoomFor(flesh, cell), cell, kNoPoint) {
        const Cell size = distances.size;
        const auto longest = static_cast<unsigned>(std::max({size.x, size.y, size.z}));
        SampleBlock(distances, flesh, Cell(0), static_cast<int>(std::bit_ceil(longest)));
        // Leaving out the outermost corners keeps the cells below each corner, and its neighbour
        // along each axis, inside the grid.
        ForEachCell(Cell(1), size - 1, [this](Cell corner) {
            for (int axis = 0; axis < 3; ++axis)
                if (Crosses(corner, axis))
                    AddQuad(corner, axis);
        });
    }

    Surface surface;

private:
    // Exactly 0 counts as air. `AddQuad` must draw the line at the same place, or some quads would
    // face the wrong way.
    bool Crosses(Cell corner, int axis) const {
        return (distances[corner] < 0) != (distances[corner + kAxes[axis]] < 0);
    }

    /// Joins the points of the four cells around an edge that the surface crosses.
    void AddQuad(Cell corner, int axis) {
        // Taking the axes in a cycle gives `u` and `v` the same handedness about each axis, so one
        // order of corners serves all three.
        const Cell u = kAxes[(axis + 1) % 3];
        const Cell v = kAxes[(axis + 2) % 3];
        std::array quad{PointIn(corner - u - v), PointIn(corner - v), PointIn(corner), PointIn(corner - u)};
        if (distances[corner] >= 0)
            std::ranges::reverse(quad);

        const auto span = [&](int a, int b) {
            return DistanceSquared(surface.points[quad[a]].position, surface.points[quad[b]].position);
        };
        // The triangles share the diagonal from 0 to 2, so turning the quad by one place makes
        // that the shorter one. Turning keeps the winding, which a swap would not.
        if (span(0, 2) > span(1, 3))
            std::ranges::rotate(quad, quad.begin() + 1);
        surface.triangles.push_back({{quad[0], quad[1], quad[2]}});
        surface.triangles.push_back({{quad[0], quad[2], quad[3]}});
    }

    // Made when first asked for and then remembered, so that neighbouring quads share their
    // points.
    int PointIn(Cell cell) {
        if (points[cell] == kNoPoint) {
            points[cell] = static_cast<int>(surface.points.size());
            const Vec3 guess = MeanCrossing(cell);
            const Vec3 normal = flesh.Normal(guess, distances.spacing);
            // The guess takes one step along the normal towards the surface, of at most half a
            // cell, so it cannot stray far from its cell.
            const float farthest = distances.spacing / 2;
            surface.points.push_back(
                {guess - normal * std::clamp(flesh.Distance(guess), -farthest, farthest), normal});
        }
        return points[cell];
    }

    // Averages the crossings on the cell's twelve edges, four along each axis. `sum.w` counts
    // them, and is never 0 because `PointIn` is asked only about cells beside a crossed edge.
    Vec3 MeanCrossing(Cell cell) const {
        Vec4 sum{};
        for (int axis = 0; axis < 3; ++axis)
            ForEachCell(cell, cell + 2 - kAxes[axis], [&](Cell corner) {
                if (!Crosses(corner, axis))
                    return;
                // Distances of -1 and 3 put the crossing a quarter of the way along. They differ
                // in sign, so they are never equal.
                const float t = InverseLerp(distances[corner], distances[corner + kAxes[axis]], 0);
                sum += Vec4(Vec3(corner) + Vec3(kAxes[axis]) * t, 1);
            });
        return distances.PointAt(Vec3(sum) / sum.w);
    }

    const Flesh& flesh;
    VoxelGrid<float> distances;
    /// By the cell's lowest corner.
    VoxelGrid<int> points;
};

} // namespace

Surface FindSurface(const Flesh& flesh, float cell) {
    return std::move(Net(flesh, cell).surface);
}

} // namespace drennholt
