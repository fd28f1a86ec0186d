#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/Area.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Widget.h"

#include <optional>
#include <vector>

namespace drennholt {

/// One shown object of a canvas, with those below it: what layout works on. It is a snapshot, good until the
/// scene changes.
class LayoutBox {
public:
    /// Leaves out what is inactive or hidden, and any other canvas.
    explicit LayoutBox(SceneObject& object);

    SceneObject& Object() const { return *object; }
    const Placement& GetPlacement() const { return *placement; }

    /// The size that it asks for when it may be at most `width` wide: its own where it has one, or else that
    /// of its content.
    Vec2 Measure(float width) const;
    /// Lays out this box and all below it.
    void Place(const Area& where);
    void Paint(Painter& painter) const;

    /// The topmost widget that catches a pointer at a point of the surface.
    Widget* WidgetAt(Vec2 point) const;
    /// None when the object is not shown.
    const LayoutBox* Find(const SceneObject& wanted) const;

    Area area;
    std::vector<LayoutBox> children;

    // For `Widget::Arrange`.
    /// The local rectangle to which the children are anchored; the whole object unless a widget moves it.
    Rect content;
    /// The exact rectangle that the parent has handed out, in the parent's space.
    std::optional<Rect> slot;

private:
    Rect AnchorIn(const Rect& parent) const;
    Area AreaIn(const LayoutBox& parent) const;

    SceneObject* object;
    const Placement* placement;
    std::vector<Widget*> widgets;
    bool hidden = false;
};

} // namespace drennholt
