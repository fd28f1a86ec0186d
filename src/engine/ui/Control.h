#pragma once

#include "engine/core/Color.h"
#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/CanvasGroup.h"

#include <optional>

namespace drennholt {

/// A finger or the mouse, as a control sees it.
struct Pointer {
    /// From the control's bottom left corner, in its own units.
    Vec2 position{};
    /// Since the control last heard of it.
    Vec2 movement{};
    /// The control's.
    Vec2 size{};
    Vec2 onScreen{};
};

/// A widget that answers to a pointer anywhere on its rectangle, one pointer at a time. It tints itself and
/// all below it to show its state.
class Control : public Widget {
public:
    struct Looks {
        Color hovered = kWhite;
        Color pressed = kWhite;
        Color disabled = kWhite;
    };

    /// Live, `interactable`, and in no group that forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressedBy.has_value(); }
    /// Only ever on a device that draws.
    bool IsHovered() const;

    bool interactable = true;
    Looks looks;
    /// Faded in while the control is hovered, pressed or being typed in.
    Ref<CanvasGroup> highlight;

    /// Every down is followed by one up, even when the control is hidden or the window loses focus.
    Signal<> pointerDown;
    Signal<> pointerUp;

protected:
    void OnDisable() override { Release(); }
    virtual bool IsHighlighted() const { return IsHovered() || IsPressed(); }
    void Adjust(Area& area) override;

private:
    friend class PointerRouter;

    virtual void OnPress(const Pointer& /*pointer*/) {}
    virtual void OnDrag(const Pointer& /*pointer*/) {}
    virtual void OnRelease() {}
    /// After `OnRelease`, when the pointer came up on the control.
    virtual void OnClick(const Pointer& /*pointer*/) {}
    /// Whether it has a use for a drag that way. If not, a control around it may take the pointer over.
    virtual bool WantsDrag(Vec2 /*direction*/) const { return false; }
    /// False leaves the wheel to a control around it.
    virtual bool OnWheel(float /*notches*/) { return false; }

    bool CatchesPointer() const override { return true; }
    void Press(PointerId id, const Pointer& pointer);
    void Release();

    std::optional<PointerId> pressedBy;
    float highlighted = 0;
    double lastShown = 0;
};

} // namespace drennholt
