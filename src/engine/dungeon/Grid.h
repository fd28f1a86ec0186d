#pragma once

#include "engine/core/Math.h"

// A level is laid out in whole centimetres and quarter turns, so that it is the same on every machine.

namespace drennholt {

using GridPoint = glm::ivec3;

inline constexpr float kCentimetres = 100;

inline int ToGrid(float metres) {
    return RoundToInt(metres * kCentimetres);
}
inline GridPoint ToGrid(Vec3 point) {
    return {ToGrid(point.x), ToGrid(point.y), ToGrid(point.z)};
}
inline Vec3 ToMetres(GridPoint point) {
    return Vec3(point) / kCentimetres;
}

inline int Dot(GridPoint a, GridPoint b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// To the right, about the vertical.
inline GridPoint Turned(GridPoint point, int quarters) {
    for (int turn = 0; turn < quarters; ++turn)
        point = {point.z, point.y, -point.x};
    return point;
}

struct GridBox {
    static GridBox Between(GridPoint a, GridPoint b) { return {glm::min(a, b), glm::max(a, b)}; }

    GridBox With(const GridBox& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    /// Seen from above: one room is never put over another.
    bool IsCloserThan(int gap, const GridBox& other) const {
        return min.x < other.max.x + gap && other.min.x < max.x + gap && min.z < other.max.z + gap &&
               other.min.z < max.z + gap;
    }
    Bounds InMetres() const { return {ToMetres(min), ToMetres(max)}; }

    GridPoint min{};
    GridPoint max{};
};

/// Turns, then moves.
struct GridPose {
    GridPoint operator*(GridPoint point) const { return Turned(point, quarters) + offset; }
    GridBox operator*(const GridBox& box) const { return GridBox::Between(*this * box.min, *this * box.max); }

    GridPoint offset{};
    /// From 0 to 3.
    int quarters = 0;
};

} // namespace drennholt
