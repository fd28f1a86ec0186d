#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// On the HUD's interact button: the bar that says that a press has to be held.
class InteractionButtonInfo : public Component {
public:
    void SetHoldIndicatorActive(bool active);

    /// Left empty, it is the child of that name, or else a plain bar.
    Ref<SceneObject> HoldIndicator;

private:
    void OnCreate() override { SetHoldIndicatorActive(false); }
};

} // namespace drennholt
