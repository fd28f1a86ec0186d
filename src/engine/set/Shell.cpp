/*
 * Cuts the sides of a box-shaped room into rectangular panels and leaves out those with another
 * room right behind them. `ShellOf` takes the two ends of each axis in turn; for each, `AddSide`
 * collects the neighbours that touch it, slices it along their edges and keeps the closed cells.
 * Distances of up to `kTolerance` count as none throughout, and the slab used to look for
 * neighbours is sized to match.
 */
#include "engine/set/Shell.h"

#include "engine/render/MeshBuilder.h"

#include <set>

namespace drennholt {

namespace {

/// Rooms are drawn by hand to the centimetre; anything closer than this is the same place.
constexpr float kTolerance = 0.001f;

// Boxes that lie apart give a minimum above the maximum, and so a negative size. `ShareSpace`
// relies on that.
Bounds Common(const Bounds& a, const Bounds& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// The set sorts the cuts and merges equal ones, such as the floor line of a wall and that of a
// doorway in it.
std::vector<float> CutsAlong(int axis, const Bounds& side, std::span<const Bounds> openings) {
    std::set<float> cuts = {side.min[axis], side.max[axis]};
    for (const Bounds& opening : openings)
        cuts.insert({opening.min[axis], opening.max[axis]});
    return {cuts.begin(), cuts.end()};
}

void AddSide(const Bounds& room, int axis, bool far, std::span<const Bounds> others,
             std::vector<Panel>& panels) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    Panel side{room};
    side.area.min[axis] = side.area.max[axis] = far ? room.max[axis] : room.min[axis];
    side.normal[axis] = far ? -1 : 1;

    std::vector<Bounds> openings;
    // A slab 2 mm thick behind the side. It has to be thicker than the tolerance, or `ShareSpace`
    // would never find anything in it. For a wall at x = 3 it runs to 3.002: a room that starts at
    // 3 shares 2 mm and opens the wall, one that starts at 3.0015 shares 0.5 mm and does not.
    const Bounds justOutside = side.Extruded(-2 * kTolerance);
    for (const Bounds& other : others)
        if (ShareSpace(justOutside, other))
            openings.push_back(Common(justOutside, other));

    const std::vector<float> us = CutsAlong(u, side.area, openings);
    const std::vector<float> vs = CutsAlong(v, side.area, openings);
    // Neighbouring cells come from one grid, so they share whole edges. A wall 6 m by 2.8 m with a
    // doorway from 2.5 to 3.5 and 2.1 high is cut into three columns and two rows; five of the six
    // cells become panels.
    for (std::size_t i = 1; i < us.size(); ++i) {
        for (std::size_t j = 1; j < vs.size(); ++j) {
            Panel cell = side;
            cell.area.min[u] = us[i - 1];
            cell.area.max[u] = us[i];
            cell.area.min[v] = vs[j - 1];
            cell.area.max[v] = vs[j];
            // The middle of the slab behind the cell. One point is enough, because the grid
            // follows the openings' edges and a cell is therefore wholly open or wholly closed.
            const Vec3 behind = cell.area.Center() - side.normal * kTolerance;
            if (std::ranges::none_of(openings,
                                     [&](const Bounds& opening) { return opening.Contains(behind); }))
                panels.push_back(cell);
        }
    }
}

} // namespace

Bounds Panel::Extruded(float depth) const {
    Bounds box = area;
    // One corner will do: the area is flat along the normal and already spans the other two axes.
    box.Include(area.min + normal * depth);
    return box;
}

Panel Panel::Between(float bottom, float top) const {
    Panel slice = *this;
    slice.area.min.y = std::max(area.min.y, bottom);
    slice.area.max.y = std::min(area.max.y, top);
    // A floor or ceiling has no height, so it gives an empty panel whatever the limits.
    return slice.area.Size().y > kTolerance ? slice : Panel();
}

std::array<Vec3, 4> Panel::Corners() const {
    const Vec3 toTop = normal.y == 0 ? kUp : kForward;
    const Vec3 toRight = glm::cross(normal, toTop);
    // The area's own corners, so that neighbours meet to the bit.
    const auto corner = [&](Vec3 towards) {
        // A mix by booleans picks one value or the other and never blends. Along the normal both
        // are equal, so the choice there does not matter.
        return glm::mix(area.min, area.max, glm::greaterThan(towards, Vec3(0)));
    };
    // Top left, top right, bottom right, bottom left; on a floor or ceiling, `kForward` counts as
    // the top.
    return {corner(toTop - toRight), corner(toTop + toRight), corner(toRight - toTop),
            corner(-toTop - toRight)};
}

void Panel::AddTo(MeshBuilder& builder) const {
    const auto [a, b, c, d] = Corners();
    builder.AddQuad(a, b, c, d);
}

// `others` may contain `room` itself: the slabs lie outside it and share no thickness with it, so
// it opens none of its own sides.
std::vector<Panel> ShellOf(const Bounds& room, std::span<const Bounds> others) {
    std::vector<Panel> panels;
    for (int axis = 0; axis < 3; ++axis)
        for (const bool far : {false, true})
            AddSide(room, axis, far, others, panels);
    return panels;
}

bool ShareSpace(const Bounds& a, const Bounds& b) {
    return glm::all(glm::greaterThan(Common(a, b).Size(), Vec3(kTolerance)));
}

} // namespace drennholt
