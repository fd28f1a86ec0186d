#pragma once

#include "engine/ui/Canvas.h"

namespace drennholt {

class Camera;

/// A sign, a screen or a name tag: a canvas centred on its object, read by someone who looks along the
/// object's forward axis. A free pointer reaches its controls through the main camera, and no wall stops it.
class WorldCanvas : public Canvas {
public:
    /// `size` is in units, and `width` is what that comes to in metres.
    WorldCanvas(Vec2 size, float width) : size(size), metresPerUnit(width / size.x) {}

    Mat4 SurfaceToWorld() const;
    /// About how many pixels a unit covers; 0 when the camera cannot see the canvas.
    float PixelsPerUnit(const Camera& camera) const;

    std::optional<Vec2> ScreenToSurface(Vec2 point) const override;
    Vec2 SurfaceToScreen(Vec2 point) const override;

    Vec2 size;
    float metresPerUnit;
    /// Faces the main camera, however the object is turned.
    bool billboard = false;

private:
    Area RootArea() const override { return AreaOf(size, 1); }
};

} // namespace drennholt
