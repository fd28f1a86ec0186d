/*
 * Follows each pointer from down to up and passes its movement to the control that holds it. Down
 * records a touch and presses the control it hit; Move may hand the touch over to a control
 * further up once it becomes a drag; Up releases the control and perhaps clicks it. Positions
 * reach controls through AsSeenBy, in their own units. Handlers may change the scene, so controls
 * are kept as references and tested again after calls into them.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/ui/Canvas.h"

namespace drennholt {

namespace {

/// In canvas units. A thumb wobbles this much in a tap.
constexpr float kDragThreshold = 12;

/// The nearest usable control on or above `object` of which `accepts` is true.
template <class Accepts>
Control* FindControlAround(const SceneObject& object, Accepts accepts) {
    // The object that carries the canvas is still looked at, but nothing above it. The predicate
    // comes last because it may act, as the wheel's does.
    for (const SceneObject* around = &object; around;
         around = around->Get<Canvas>() ? nullptr : around->Parent())
        if (auto* control = around->Get<Control>(); control && control->IsInteractable() && accepts(*control))
            return control;
    return nullptr;
}

} // namespace

void PointerRouter::Down(const PointerEvent& event, Widget& target) {
    // The touch is recorded even if no usable control was hit, so that a later drag can still find
    // one above. An earlier record of the same pointer is replaced.
    Touch& touch = touches[event.pointer] = {target.Object(), nullptr, event.position, event.position};
    if (auto* control = target.Object().Get<Control>(); control && control->IsInteractable())
        Grab(touch, *control, event);
}

void PointerRouter::Move(const PointerEvent& event) {
    const auto found = touches.find(event.pointer);
    if (found == touches.end())
        return;
    Touch& touch = found->second;
    // This comes before the last position is updated: a control that takes over is pressed at the
    // previous position and then gets this whole step as its first drag.
    if (!touch.dragging && touch.origin)
        BeginDrag(touch, event);

    const Vec2 from = std::exchange(touch.last, event.position);
    if (Control* control = HeldControl(touch, event.pointer))
        if (const auto pointer = AsSeenBy(control->Object(), from, event.position))
            control->Guarded([&] { control->OnDrag(*pointer); });
}

void PointerRouter::Up(const PointerEvent& event) {
    // The record is gone before any handler runs.
    const auto ended = touches.extract(event.pointer);
    const Ref<Control> control = ended ? HeldControl(ended.mapped(), event.pointer) : nullptr;
    if (!control)
        return;
    const auto pointer = AsSeenBy(control->Object(), event.position, event.position);
    control->Release();

    const bool upOnIt =
        event.phase == PointerPhase::Up && pointer && Rect{{}, pointer->size}.Contains(pointer->position);
    // Release may have removed or disabled the control, so both are tested again.
    if (upOnIt && control && control->IsInteractable())
        control->Guarded([&] { control->OnClick(*pointer); });
}

void PointerRouter::Scroll(float notches, const Widget& target) {
    // A control that returns false, such as a list with nothing to scroll, lets the wheel go on to
    // the next one up.
    FindControlAround(target.Object(), [notches](Control& control) { return control.OnWheel(notches); });
}

void PointerRouter::ReleaseUnusable() {
    for (const auto& [id, touch] : touches)
        if (Control* control = HeldControl(touch, id); control && !control->IsInteractable())
            control->Release();
}

std::optional<Pointer> PointerRouter::AsSeenBy(const SceneObject& object, Vec2 from, Vec2 to) {
    const std::optional<Area> area = Locate(object);
    if (!area)
        return std::nullopt;
    const Canvas& canvas = *object.GetInParents<Canvas>();
    const std::optional<Vec2> before = canvas.ScreenToSurface(from);
    const std::optional<Vec2> now = canvas.ScreenToSurface(to);
    if (!before || !now)
        return std::nullopt;
    // Movement is the difference of two local points, so a control that is scaled or turned gets
    // it along its own axes.
    return Pointer{area->ToLocal(*now), area->ToLocal(*now) - area->ToLocal(*before), area->size, to};
}

Control* PointerRouter::HeldControl(const Touch& touch, PointerId id) {
    // The control has to agree that this pointer presses it; the touch's own reference is not
    // enough.
    return touch.control && touch.control->pressedBy == id ? touch.control.Get() : nullptr;
}

void PointerRouter::Grab(Touch& touch, Control& control, const PointerEvent& event) {
    const auto pointer = AsSeenBy(control.Object(), touch.last, touch.last);
    // A control that another pointer already presses is not taken, and the touch keeps what it
    // had.
    if (!pointer || control.IsPressed())
        return;
    touch.control = control;
    control.Press(event.pointer, *pointer);
}

/// A swipe that began on a button in a list scrolls the list.
void PointerRouter::BeginDrag(Touch& touch, const PointerEvent& event) {
    // Measured from where the pointer went down, not from the last step: moves of 5 units each
    // pass the threshold at the third, with 15.
    const auto swipe = AsSeenBy(*touch.origin, touch.start, event.position);
    touch.dragging = swipe && Length(swipe->movement) > kDragThreshold;
    if (!touch.dragging)
        return;
    // The search starts at the origin itself, so a slider inside a list keeps its swipe. It
    // happens once per touch, since `dragging` then stays set.
    const Ref<Control> taker = FindControlAround(
        *touch.origin, [&](const Control& control) { return control.WantsDrag(swipe->movement); });
    if (!taker || taker == touch.control)
        return;
    if (Control* held = HeldControl(touch, event.pointer))
        held->Release();
    // Releasing the held control may have removed the taker.
    if (taker)
        Grab(touch, *taker, event);
}

} // namespace drennholt
