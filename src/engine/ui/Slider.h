#pragma once

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Control.h"

namespace drennholt {

/// A value along the width of its rectangle. One that is not interactable is a progress bar.
class Slider : public Control {
public:
    float Min() const { return min; }
    float Max() const { return max; }
    /// Brings the value into the range, silently.
    void SetRange(float lowest, float highest);

    float Value() const { return value; }
    /// From 0 at the minimum to 1 at the maximum.
    float Fraction() const { return InverseLerp(min, max, value); }
    /// Clamps it, and raises `valueChanged` if that is a change.
    void SetValue(float wanted);
    void SetValueSilently(float wanted);

    /// The slider moves the right anchor of the fill, and both anchors of the handle.
    Ref<AnchoredRect> fill;
    Ref<AnchoredRect> handle;
    Signal<float> valueChanged;

private:
    void OnPress(const Pointer& pointer) override { OnDrag(pointer); }
    void OnDrag(const Pointer& pointer) override;
    bool WantsDrag(Vec2 /*direction*/) const override { return true; }
    void Arrange(LayoutBox& box) override;

    float min = 0;
    float max = 1;
    float value = 0;
};

} // namespace drennholt
