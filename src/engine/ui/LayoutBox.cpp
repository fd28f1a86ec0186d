/*
 * Builds a tree of boxes from a canvas's objects, gives each its place, and then paints it or
 * searches it for the widget under a point. The constructor gathers the live widgets and the
 * children; `Place` works from the top down, each child's area following from its parent's. It has
 * to run before `Paint` or `WidgetAt`, which both read the areas that it sets.
 */
#include "engine/ui/LayoutBox.h"

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Painter.h"

#include <ranges>

namespace drennholt {

namespace {

constexpr Placement kFillsParent;

} // namespace

LayoutBox::LayoutBox(SceneObject& object)
    : object(&object), placement(object.Get<AnchoredRect>()), widgets(object.GetAll<Widget>()) {
    if (!placement)
        placement = &kFillsParent;
    std::erase_if(widgets, [](const Widget* widget) { return !widget->IsLive(); });
    // Decided before the children are built, so a hidden object costs no walk through what is
    // below it.
    hidden = std::ranges::any_of(widgets, &Widget::HidesObject);
    if (hidden)
        return;

    children.reserve(object.Children().size());
    for (SceneObject* child : object.Children())
        if (child->IsActive() && !child->Get<Canvas>() && children.emplace_back(*child).hidden)
            children.pop_back();
}

Vec2 LayoutBox::Measure(float width) const {
    const Vec2 own = placement->size;
    if (own.x > 0 && own.y > 0)
        return own;
    // An axis with a size of its own keeps it: at 200 wide with no height, the content is measured
    // for 200 and supplies only the height.
    Vec2 needed{};
    for (Widget* widget : widgets)
        needed = glm::max(needed, widget->Measure(*this, own.x > 0 ? own.x : width));
    return {own.x > 0 ? own.x : needed.x, own.y > 0 ? own.y : needed.y};
}

// The order matters: `Adjust` may change the area, `Arrange` may then move `content` or hand out
// slots, and the children read both when they are placed.
void LayoutBox::Place(const Area& where) {
    area = where;
    content = area.LocalRect();
    for (Widget* widget : widgets)
        widget->Adjust(area);

    // A closed pop-up is usually left in the scene like this, and should cost nothing.
    hidden = hidden || area.IsCollapsed() || (area.tint.a <= 0 && !area.catchesPointers);
    if (hidden)
        return;
    for (Widget* widget : widgets)
        widget->Arrange(*this);
    for (LayoutBox& child : children)
        child.Place(child.AreaIn(*this));
}

// Between spread anchors `size` is added to the span: in a parent 400 wide, anchors 0 and 1 with
// size -20 give 380, and a pivot of 0.5 puts the left edge at 10.
Rect LayoutBox::AnchorIn(const Rect& parent) const {
    const Vec2 from = parent.min + parent.Size() * placement->anchorMin;
    const Vec2 span = parent.Size() * (placement->anchorMax - placement->anchorMin);
    Vec2 size = glm::max(span + placement->size, Vec2(0));

    const auto fitsContent = [this](int axis) {
        return placement->anchorMin[axis] == placement->anchorMax[axis] && placement->size[axis] == 0;
    };
    // Width comes first, because the height of wrapped text depends on it.
    if (fitsContent(0))
        size.x = Measure(kInfinity).x;
    if (fitsContent(1))
        size.y = Measure(size.x).y;

    const Vec2 corner = from + (span - size) * placement->pivot;
    return {corner, corner + size};
}

Area LayoutBox::AreaIn(const LayoutBox& parent) const {
    const Rect rect = slot ? *slot : AnchorIn(parent.content);
    const Vec2 pivot = rect.Size() * placement->pivot;
    const Vec2 xAxis = object->LocalRotation() * kRight * object->LocalScale().x;
    const Vec2 yAxis = object->LocalRotation() * kUp * object->LocalScale().y;
    // Turning and scaling leave the pivot in place: for a box 100 wide with pivot 0.5 and an x
    // scale of 2, the origin moves 50 to the left, and the box reaches 50 past each side.
    const Vec2 origin = rect.min + placement->anchoredPosition + pivot - xAxis * pivot.x - yAxis * pivot.y;

    Area inherited = parent.area;
    inherited.size = rect.Size();
    inherited.toSurface *= Mat3(Vec3(xAxis, 0), Vec3(yAxis, 0), Vec3(origin, 1));
    return inherited;
}

void LayoutBox::Paint(Painter& painter) const {
    if (hidden || area.tint.a <= 0)
        return;
    for (Widget* widget : widgets) {
        painter.MoveTo(area);
        widget->Guarded([&] { widget->Paint(painter); });
    }
    for (const LayoutBox& child : children)
        child.Paint(painter);
}

// Runs against the painting order: the last child first, and the box's own widgets after all
// children. Children are asked even when the point lies outside this box, since they may stick out
// of it.
Widget* LayoutBox::WidgetAt(Vec2 point) const {
    if (hidden || !area.catchesPointers)
        return nullptr;
    for (const LayoutBox& child : std::views::reverse(children))
        if (Widget* widget = child.WidgetAt(point))
            return widget;
    const auto catcher = std::find_if(widgets.rbegin(), widgets.rend(), std::mem_fn(&Widget::CatchesPointer));
    return catcher != widgets.rend() && area.Contains(point) ? *catcher : nullptr;
}

const LayoutBox* LayoutBox::Find(const SceneObject& wanted) const {
    if (hidden)
        return nullptr;
    if (object == &wanted)
        return this;
    for (const LayoutBox& child : children)
        if (wanted.IsWithin(*child.object))
            return child.Find(wanted);
    return nullptr;
}

} // namespace drennholt
