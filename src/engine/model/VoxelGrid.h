/*
 * Stores a value for each point of a regular grid in one flat array, and converts between grid
 * cells and positions in space. Indexing checks nothing, so a cell that may lie outside has to
 * pass `Contains` first.
 */
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace drennholt {

using Cell = glm::ivec3;

/// Values at evenly spaced points that cover a box.
template <class T>
class VoxelGrid {
public:
    // The extra point closes the last gap: a side of 1 at a spacing of 0.3 takes 5 points,
    // reaching 1.2. `values` needs `size`, which must stay declared before it.
    VoxelGrid(const Bounds& box, float spacing, T initial)
        : spacing(spacing), size(Cell(glm::ceil(box.Size() / spacing)) + 1), origin(box.min),
          values(static_cast<std::size_t>(size.x) * size.y * size.z, initial) {}

    bool Contains(Cell cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < size.x && cell.y < size.y &&
               cell.z < size.z;
    }
    T& operator[](Cell cell) { return values[IndexOf(cell)]; }
    const T& operator[](Cell cell) const { return values[IndexOf(cell)]; }

    Vec3 PointAt(Vec3 cell) const { return origin + cell * spacing; }
    Cell CellAt(Vec3 point) const { return Cell((point - origin) / spacing + 0.5f); }

    const float spacing;
    const Cell size;

private:
    // x runs fastest, then y, then z, the order in which `ForEachCell` visits.
    std::size_t IndexOf(Cell cell) const { return (cell.z * size.y + cell.y) * size.x + cell.x; }

    Vec3 origin;
    std::vector<T> values;
};

/// From `first` up to but not including `end`.
void ForEachCell(Cell first, Cell end, const auto& visit) {
    for (int z = first.z; z < end.z; ++z)
        for (int y = first.y; y < end.y; ++y)
            for (int x = first.x; x < end.x; ++x)
                visit(Cell(x, y, z));
}

} // namespace drennholt
