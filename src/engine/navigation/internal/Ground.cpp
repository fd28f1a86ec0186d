/*
 * Finds the ground an agent can stand on and reach, as a Recast grid. `FindGround` sizes the grid,
 * has `Rasteriser` fill solid columns and mark level tops, corrects the marks for steps and
 * headroom, opens up the free space above, trims it by the agent's radius and last lets
 * `KeepReachable` flood out from the entrances. The later stages work on the area marks left by
 * the earlier ones, so their order matters. `RequireBaked` turns a failed stage into an exception.
 */
#include "engine/navigation/internal/Ground.h"

#include <array>
#include <stdexcept>

namespace drennholt {

namespace {

constexpr float kCellHeight = 0.04f;
constexpr float kEntranceReach = 2;
constexpr int kDirections = 4;

/// By the indices of `Box::Corners`, each wound to face outward.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces{
    {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}}};

// Rounds up, less a thousandth of a cell so that float noise adds none: 0.32 / 0.04 is 8 cells
// even if it comes out as 8.0000005, while 0.3 / 0.04 = 7.5 also gives 8.
int CellsToCover(float length, float cell) {
    constexpr float kRounding = 0.001f;
    return static_cast<int>(std::ceil(length / cell - kRounding));
}

/// Turns shapes into columns of solid cells, and marks the tops that are level enough to stand on.
class Rasteriser {
public:
    Rasteriser(rcContext& context, rcHeightfield& solid, const NavMeshSettings& settings)
        : context(context), solid(solid), leastWalkableY(std::cos(glm::radians(settings.slopeLimit))),
          stepCells(CellsToCover(settings.stepHeight, kCellHeight)) {}

    void operator()(const Triangle& triangle) const {
        // A unit normal's y is the cosine of its slope: the default 46 degrees ask for about
        // 0.695, and a 30 degree ramp has 0.866. Undersides are negative. A triangle that fails
        // still becomes solid.
        const unsigned char area = triangle.Normal().y >= leastWalkableY ? RC_WALKABLE_AREA : RC_NULL_AREA;
        RequireBaked(rcRasterizeTriangle(&context, &triangle.a.x, &triangle.b.x, &triangle.c.x, area, solid,
                                         stepCells),
                     "there is too much scenery");
    }

    void operator()(const Box& box) const {
        const std::array corners = box.Corners();
        for (const auto& [a, b, c, d] : kBoxFaces) {
            (*this)(Triangle{corners[a], corners[b], corners[c]});
            (*this)(Triangle{corners[a], corners[c], corners[d]});
        }
    }

    /// The box around it is near enough, for something to be walked around.
    void operator()(const Capsule& capsule) const {
        // The radius counts along all three axes, half the segment along y only: radius 0.4 with
        // ends 1 m apart gives (0.4, 0.9, 0.4), which is then turned to the capsule's axis.
        const Vec3 halfSize = capsule.radius + kUp * Distance(capsule.a, capsule.b) / 2.0f;
        (*this)(Box{Lerp(capsule.a, capsule.b, 0.5f), halfSize, FromToRotation(kUp, capsule.b - capsule.a)});
    }

private:
    rcContext& context;
    rcHeightfield& solid;
    float leastWalkableY;
    int stepCells;
};

// With scenery from y = 0 the grid starts at -0.039, and a floor at 0 rounds up to 0.001.
Bounds GridBounds(std::span<const Shape> scenery) {
    constexpr float kHair = 0.001f;

    Bounds bounds;
    for (const Shape& shape : scenery) {
        const Bounds own = BoundsOf(shape);
        bounds.Include(own.min);
        bounds.Include(own.max);
    }
    // Heights round up to a cell. With cells that end a hair above round heights, floors there stay put.
    bounds.min.y = (std::floor(bounds.min.y / kCellHeight) - 1) * kCellHeight + kHair;
    bounds.max.y += kCellHeight;
    return bounds;
}

/// One storey of one cell of the grid.
struct Spot {
    int x = 0;
    int z = 0;
    unsigned span = 0;
};

std::optional<Spot> NearestSpot(const rcCompactHeightfield& ground, Vec3 point) {
    const Vec3 cellSize{ground.cs, ground.ch, ground.cs};
    const Vec3 inCells = (point - Vec3(ground.bmin[0], ground.bmin[1], ground.bmin[2])) / cellSize;
    const glm::ivec3 first = glm::max(inCells - kEntranceReach / cellSize, 0.0f);
    const glm::ivec3 last =
        glm::min(inCells + kEntranceReach / cellSize, Vec3(ground.width - 1, 0, ground.height - 1));

    std::optional<Spot> nearest;
    float least = kEntranceReach;
    for (int z = first.z; z <= last.z; ++z) {
        for (int x = first.x; x <= last.x; ++x) {
            const rcCompactCell cell = ground.cells[z * ground.width + x];
            for (unsigned span = cell.index; span < cell.index + 0u + cell.count; ++span) {
                const float distance =
                    Length((Vec3(x + 0.5f, ground.spans[span].y, z + 0.5f) - inCells) * cellSize);
                if (ground.areas[span] != RC_NULL_AREA && distance < least) {
                    least = distance;
                    nearest = {x, z, span};
                }
            }
        }
    }
    return nearest;
}

/// Done on the grid rather than on the finished mesh, since a level's roof is as much work as its floor.
void KeepReachable(rcCompactHeightfield& ground, std::span<const Vec3> entrances) {
    std::vector<unsigned char> kept(ground.spanCount, RC_NULL_AREA);
    std::vector<Spot> open;
    const auto reach = [&](Spot spot) {
        // `kept` doubles as the visited mark. A span with a null area matches from the start, so
        // it is never opened and the flood stops at walls and trimmed edges.
        if (kept[spot.span] != ground.areas[spot.span]) {
            kept[spot.span] = ground.areas[spot.span];
            open.push_back(spot);
        }
    };

    for (const Vec3 entrance : entrances)
        if (const auto spot = NearestSpot(ground, entrance))
            reach(*spot);
    while (!open.empty()) {
        const Spot spot = open.back();
        open.pop_back();
        for (int direction = 0; direction < kDirections; ++direction) {
            const int storey = rcGetCon(ground.spans[spot.span], direction);
            const int x = spot.x + rcGetDirOffsetX(direction);
            const int z = spot.z + rcGetDirOffsetY(direction);
            // The connection gives a storey within the neighbouring cell, so that cell's first
            // index is added: storey 1 of a cell that starts at 120 is span 121. Nothing is
            // connected across the grid's rim, so the test also keeps x and z inside.
            if (storey != RC_NOT_CONNECTED)
                reach({x, z, ground.cells[z * ground.width + x].index + static_cast<unsigned>(storey)});
        }
    }
    // With no entrance near ground, this clears every area.
    std::ranges::copy(kept, ground.areas);
}

} // namespace

void RequireBaked(bool succeeded, const char* problem) {
    if (!succeeded)
        throw std::runtime_error(std::string("No navigation mesh could be baked: ") + problem + ".");
}

Ground FindGround(std::span<const Shape> scenery, std::span<const Vec3> entrances,
                  const NavMeshSettings& settings) {
    RequireBaked(!scenery.empty(), "there is no scenery");
    const Bounds bounds = GridBounds(scenery);
    // Recast stores span heights in 13 bits, so about 327 m fit.
    RequireBaked(bounds.Size().y < RC_SPAN_MAX_HEIGHT * kCellHeight, "the scenery is too tall");

    rcContext context(false);
    rcHeightfield solid;
    RequireBaked(rcCreateHeightfield(&context, solid, CellsToCover(bounds.Size().x, settings.cellSize),
                                     CellsToCover(bounds.Size().z, settings.cellSize), &bounds.min.x,
                                     &bounds.max.x, settings.cellSize, kCellHeight),
                 "the scenery is too wide");
    const Rasteriser rasteriser(context, solid, settings);
    for (const Shape& shape : scenery)
        VisitPieces(shape, bounds, [&](const Convex& piece) { std::visit(rasteriser, piece); });

    const int heightCells = CellsToCover(settings.agentHeight, kCellHeight);
    const int stepCells = CellsToCover(settings.stepHeight, kCellHeight);
    // Marks tops within a step above walkable ground as walkable too. Run after the headroom
    // filter, it could give back marks which that one had taken away.
    rcFilterLowHangingWalkableObstacles(&context, stepCells, solid);
    rcFilterWalkableLowHeightSpans(&context, heightCells, solid);

    Ground ground(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    RequireBaked(
        rcBuildCompactHeightfield(&context, heightCells, stepCells, solid, *ground) &&
            rcErodeWalkableArea(&context, CellsToCover(settings.agentRadius, settings.cellSize), *ground),
        "there is too much ground");
    // Comes after the trimming, so that a gap too narrow for the agent already stops the flood.
    KeepReachable(*ground, entrances);
    return ground;
}

} // namespace drennholt
