#pragma once

#include "engine/ui/Label.h"
#include "engine/ui/ScreenCanvas.h"

namespace drennholt {

/// A canvas whose children are anchored to the point of the screen where the main camera sees this object,
/// walls or no walls. It lies under the other screen canvases.
class HudMarker : public ScreenCanvas {
public:
    static constexpr int kSortOrder = -100;

    HudMarker() : ScreenCanvas(kSortOrder) {}

    /// From the object, along the world's axes.
    Vec3 offset{};
    /// Out of view, the marker waits this many units inside the edge towards which the player must turn:
    /// across from the sides, and down from the top or up from the bottom. With none it leaves the screen.
    std::optional<Vec2> edgeMargin;

    // For whoever knows what is marked. Either may be missing.
    Ref<Label> nameLabel;
    Ref<Label> valueLabel;

private:
    bool HidesObject() const override { return !ScreenPoint(); }
    void Arrange(LayoutBox& box) override;
    std::optional<Vec2> ScreenPoint() const;
};

} // namespace drennholt
