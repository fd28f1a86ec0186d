#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace drennholt {

struct Area;
class LayoutBox;
class Painter;

/// A component with a say in how its object is laid out, drawn or pointed at. It is asked only while it is
/// live, and only when a frame is drawn or somebody needs to know where things are: there is nothing to mark
/// as changed, and a device that does not draw does none of this work.
class Widget : public Component {
private:
    friend class LayoutBox;

    /// Takes the object and all below it out of the layout, as if it were inactive.
    virtual bool HidesObject() const { return false; }
    /// The size of the content, when it may be at most `width` wide. That may be infinite.
    virtual Vec2 Measure(const LayoutBox& /*box*/, float /*width*/) { return {}; }
    /// Changes what the object and all below it inherit.
    virtual void Adjust(Area& /*area*/) {}
    /// After the object has been placed, and before its children are.
    virtual void Arrange(LayoutBox& /*box*/) {}
    /// Under the children.
    virtual void Paint(Painter& /*painter*/) {}
    /// Whether a pointer on the object's rectangle stops there.
    virtual bool CatchesPointer() const { return false; }
};

} // namespace drennholt
