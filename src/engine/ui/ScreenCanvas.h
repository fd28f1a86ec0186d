#pragma once

#include "engine/ui/Canvas.h"

namespace drennholt {

/// Covers the display. It is scaled until `referenceSize` just fits, so a layout that fits that size fits
/// every screen: a wider one has more units across, and a squarer one more from top to bottom.
class ScreenCanvas : public Canvas {
public:
    explicit ScreenCanvas(int sortOrder = 0) : sortOrder(sortOrder) {}

    /// Pixels to a unit.
    float Scale() const;

    std::optional<Vec2> ScreenToSurface(Vec2 point) const override { return point; }
    Vec2 SurfaceToScreen(Vec2 point) const override { return point; }

    /// Higher is in front; of equals, the newer.
    int sortOrder;
    Vec2 referenceSize{1280, 720};

private:
    Area RootArea() const override;
};

} // namespace drennholt
