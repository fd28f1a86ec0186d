#pragma once

#include "engine/core/Math.h"

#include <array>

namespace drennholt {

/// The pyramid that a camera, or a spot light, sees.
class View {
public:
    /// `fieldOfView` is from top to bottom, and `aspect` is width over height.
    View(Vec3 eye, Quat rotation, float fieldOfView, float aspect, float nearPlane, float farPlane);

    /// May be true of a box that is just out of sight.
    bool Sees(const Bounds& bounds) const;

    Vec3 eye;
    Quat rotation;
    float farPlane;
    /// Of what it sees one metre ahead.
    float halfHeight;
    /// From the world, with the eye as its origin, so that precision is as good far out as near by.
    Mat4 toClip;

private:
    /// The inward normals of its four sides.
    std::array<Vec3, 4> sides;
};

} // namespace drennholt
