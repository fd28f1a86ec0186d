#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace drennholt {

/// Where layout has put one object, and what it inherits from those above it. A local point is measured from
/// the object's bottom left corner, y up. The surface is what its canvas is drawn on, from the top left: on
/// the screen, pixels.
struct Area {
    Vec2 ToSurface(Vec2 local) const { return toSurface * Vec3(local, 1); }
    Vec2 ToLocal(Vec2 surface) const { return glm::inverse(toSurface) * Vec3(surface, 1); }
    Rect LocalRect() const { return {{}, size}; }
    /// The upright rectangle of the surface around a local one.
    Rect SurfaceBounds(const Rect& local) const;
    /// Scaled down to nothing, so that no point of the surface has a local one.
    bool IsCollapsed() const;
    bool Contains(Vec2 surface) const;

    /// Narrows `clip` to a local rectangle.
    void ClipTo(const Rect& local);

    Vec2 size{};
    Mat3 toSurface{1};
    Rect clip = DrawList::kNoClip;
    Color tint = kWhite;
    bool catchesPointers = true;
};

} // namespace drennholt
