#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Control.h"

namespace drennholt {

/// A drag on it, by a finger or the free mouse, feeds "Mouse X" and "Mouse Y".
class LookArea : public Control {
public:
    /// At the default sensitivity, a swipe across half of the screen turns the player round.
    float lookPerUnit = 0.045f;

private:
    void OnDrag(const Pointer& pointer) override { Controls().AddLook(pointer.movement * lookPerUnit); }
    bool WantsDrag(Vec2 /*direction*/) const override { return true; }
};

} // namespace drennholt
