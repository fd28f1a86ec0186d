#pragma once

#include "engine/ui/LayoutBox.h"
#include "engine/ui/Widget.h"

#include <optional>

namespace drennholt {

/// The root of a tree of widgets. One below another is a tree of its own, and inherits nothing.
class Canvas : public Widget {
public:
    /// Works out where everything is now.
    LayoutBox LayOut() const;

    /// None when the pointer looks away from the canvas.
    virtual std::optional<Vec2> ScreenToSurface(Vec2 point) const = 0;
    virtual Vec2 SurfaceToScreen(Vec2 point) const = 0;

protected:
    /// A canvas of `size` units, drawn at `scale`.
    static Area AreaOf(Vec2 size, float scale);

private:
    void OnCreate() override;
    virtual Area RootArea() const = 0;
};

// These lay out the object's whole canvas, and give none when the object is not shown on one.

std::optional<Area> Locate(const SceneObject& object);
/// In pixels from the top left.
std::optional<Rect> ScreenBounds(const SceneObject& object);

} // namespace drennholt
