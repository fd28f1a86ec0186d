/*
 * Turns a camera's placing into a projection and four side planes, and tests boxes against those
 * planes and the far distance.
 */
#include "engine/render/View.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace drennholt {

View::View(Vec3 eye, Quat rotation, float fieldOfView, float aspect, float nearPlane, float farPlane)
    : eye(eye), rotation(rotation), farPlane(farPlane), halfHeight(std::tan(glm::radians(fieldOfView) / 2)),
      toClip(glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane) *
             glm::mat4_cast(glm::inverse(rotation))) {
    const float halfWidth = halfHeight * aspect;
    // The first says x >= -halfWidth * z. They need not be of length 1, since only the sign of a
    // product counts.
    sides = {Vec3(1, 0, halfWidth), Vec3(-1, 0, halfWidth), Vec3(0, 1, halfHeight), Vec3(0, -1, halfHeight)};
    for (Vec3& side : sides)
        side = rotation * side;
}

bool View::Sees(const Bounds& bounds) const {
    if (bounds.IsEmpty() || bounds.DistanceTo(eye) > farPlane)
        return false;
    const Vec3 centre = bounds.Center() - eye;
    const Vec3 half = bounds.Size() / 2.0f;
    // The second product is how far the box reaches along the normal, so a box fails only when its
    // innermost corner is outside.
    return std::ranges::all_of(
        sides, [&](Vec3 side) { return glm::dot(centre, side) + glm::dot(half, glm::abs(side)) >= 0; });
}

} // namespace drennholt
