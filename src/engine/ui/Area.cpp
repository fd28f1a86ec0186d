/*
 * Carries rectangles and points between an object's local space and its surface, and narrows the
 * clip that hit tests respect.
 */
#include "engine/ui/Area.h"

namespace drennholt {

Rect Area::SurfaceBounds(const Rect& local) const {
    Rect bounds{Vec2(kInfinity), Vec2(-kInfinity)};
    // All four corners are needed, as the transform may flip or rotate the rectangle.
    for (const Vec2 corner :
         {local.min, Vec2(local.max.x, local.min.y), local.max, Vec2(local.min.x, local.max.y)}) {
        bounds.min = glm::min(bounds.min, ToSurface(corner));
        bounds.max = glm::max(bounds.max, ToSurface(corner));
    }
    return bounds;
}

bool Area::IsCollapsed() const {
    return std::abs(glm::determinant(toSurface)) < 1e-8f;
}

bool Area::Contains(Vec2 surface) const {
    // The collapse test comes first because `ToLocal` inverts the matrix.
    return !IsCollapsed() && clip.Contains(surface) && LocalRect().Contains(ToLocal(surface));
}

void Area::ClipTo(const Rect& local) {
    const Rect bounds = SurfaceBounds(local);
    clip.min = glm::max(clip.min, glm::round(bounds.min));
    // Never below the minimum, so rectangles that miss each other leave an empty clip: 0 to 100
    // narrowed to 150 to 200 becomes 150 to 150.
    clip.max = glm::max(clip.min, glm::min(clip.max, glm::round(bounds.max)));
}

} // namespace drennholt
