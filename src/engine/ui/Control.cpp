/*
 * Keeps a control's press and highlight state and tints its area to match. Presses pair one down
 * with one up, while the highlight advances whenever layout calls `Adjust`.
 */
#include "engine/ui/Control.h"

#include "engine/scene/Device.h"
#include "engine/ui/Area.h"
#include "engine/ui/Interface.h"

namespace drennholt {

namespace {

// Seconds for the whole fade.
constexpr float kHighlightFade = 0.08f;

} // namespace

bool Control::IsInteractable() const {
    return interactable && IsLive() && CanvasGroup::AllAbove(Object(), &CanvasGroup::interactable);
}

bool Control::IsHovered() const {
    return Service<Interface>().Hovered() == this && IsInteractable();
}

void Control::Adjust(Area& area) {
    // Measured by the clock, so the fade's speed does not depend on how often layout runs: 0.04 s
    // moves it by half. After a long time hidden it jumps straight to its end.
    const auto elapsed = static_cast<float>(Time().UnscaledNow() - lastShown);
    lastShown = Time().UnscaledNow();
    highlighted = MoveTowards(highlighted, IsHighlighted() ? 1 : 0, elapsed / kHighlightFade);
    if (highlight)
        highlight->alpha = highlighted;

    // Only the control's own flag changes its looks; one that a group has switched off keeps them.
    if (!interactable)
        area.tint = area.tint * looks.disabled;
    else
        area.tint = area.tint * (IsPressed() ? looks.pressed : Lerp(kWhite, looks.hovered, highlighted));
}

void Control::Press(PointerId id, const Pointer& pointer) {
    pressedBy = id;
    Guarded([&] {
        OnPress(pointer);
        pointerDown();
    });
}

void Control::Release() {
    // Cleared before the handlers run, so a second release, even from within one of them, does
    // nothing.
    if (!std::exchange(pressedBy, std::nullopt))
        return;
    Guarded([this] {
        OnRelease();
        pointerUp();
    });
}

} // namespace drennholt
