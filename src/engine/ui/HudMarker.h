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
    /// A thing out of view, or nearer the edge than this many units, is marked by `pointer` on `orbit`, the
    /// way the player must turn. With none the marker leaves the screen.
    std::optional<float> edgeMargin;
    /// The half sizes of the ellipse around the crosshair where `pointer` waits: well inside the edges, where
    /// the touch controls lie.
    Vec2 orbit{300, 160};
    /// The one child shown while the thing is out of view, turned so that its right points the way; the
    /// others show only while it is in view.
    Ref<SceneObject> pointer;

    // For whoever knows what is marked. Either may be missing.
    Ref<Label> nameLabel;
    Ref<Label> valueLabel;

private:
    struct Place {
        Vec2 point;
        /// Towards the thing, in units with y up, when it is out of view.
        std::optional<Vec2> towards;
    };

    bool HidesObject() const override { return !Where(); }
    void Arrange(LayoutBox& box) override;
    std::optional<Place> Where() const;
};

} // namespace drennholt
