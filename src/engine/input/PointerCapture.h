#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// While this is live the mouse looks around, unless a panel needs it.
class PointerCapture : public Component {
    void OnEnable() override { Controls().WantPointerCaptured(this, true); }
    void OnDisable() override { Controls().WantPointerCaptured(this, false); }
};

} // namespace drennholt
