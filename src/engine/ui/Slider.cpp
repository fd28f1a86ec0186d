/*
 * Keeps a value within its range and turns the pointer's place along the width into one. Arrange
 * carries the value over to the anchors of the fill and handle.
 */
#include "engine/ui/Slider.h"

namespace drennholt {

void Slider::SetRange(float lowest, float highest) {
    min = lowest;
    // If the ends are swapped, the range shrinks to `lowest`, because clamping needs them in
    // order.
    max = std::max(lowest, highest);
    SetValueSilently(value);
}

void Slider::SetValue(float wanted) {
    const float before = value;
    SetValueSilently(wanted);
    if (value != before)
        valueChanged(value);
}

void Slider::SetValueSilently(float wanted) {
    // Clamping would let a NaN through, so it leaves the value as it was.
    if (!std::isnan(wanted))
        value = std::clamp(wanted, min, max);
}

void Slider::OnDrag(const Pointer& pointer) {
    SetValue(Lerp(min, max, InverseLerp(0, pointer.size.x, pointer.position.x)));
}

void Slider::Arrange(LayoutBox& /*box*/) {
    if (fill)
        fill->anchorMax.x = Fraction();
    if (handle)
        handle->anchorMin.x = handle->anchorMax.x = Fraction();
}

} // namespace drennholt
