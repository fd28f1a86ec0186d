/*
 * Makes a stick of a press: wherever the finger lands becomes the center, and the base moves there
 * until release.
 */
#include "engine/ui/TouchStick.h"

#include "engine/input/Input.h"

namespace drennholt {

void TouchStick::OnPress(const Pointer& pointer) {
    center = pointer.position;
    if (base)
        restingPlace = std::exchange(base->anchoredPosition, center);
}

void TouchStick::OnDrag(const Pointer& pointer) {
    Tilt(pointer.position - center);
}

void TouchStick::OnRelease() {
    Tilt({});
    if (base)
        base->anchoredPosition = restingPlace;
}

void TouchStick::Tilt(Vec2 reach) const {
    // With a radius of 100 and a dead zone of 0.2, a reach of 60 tilts the stick by half: 40 of
    // the remaining 80. The knob stops at the radius.
    Controls().SetStick(Normalized(reach) * InverseLerp(deadZone * radius, radius, Length(reach)));
    if (knob)
        knob->anchoredPosition = Normalized(reach) * std::min(Length(reach), radius);
}

} // namespace drennholt
