#pragma once

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Control.h"

namespace drennholt {

/// Feeds "Horizontal" and "Vertical". The stick's centre is wherever the thumb comes down on its rectangle.
class TouchStick : public Control {
public:
    /// How far the thumb goes for a full tilt.
    float radius = 70;
    /// A tilt up to this much is none.
    float deadZone = 0.12f;

    /// A child, anchored to the bottom left by its middle. It goes to the thumb, and back afterwards.
    Ref<AnchoredRect> base;
    /// A child of the base, anchored to its middle.
    Ref<AnchoredRect> knob;

private:
    void OnPress(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    void OnRelease() override;
    bool WantsDrag(Vec2 /*direction*/) const override { return true; }
    void Tilt(Vec2 reach) const;

    Vec2 center{};
    Vec2 restingPlace{};
};

} // namespace drennholt
