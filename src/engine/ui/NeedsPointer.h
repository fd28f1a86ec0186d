#pragma once

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace drennholt {

/// For a panel: keeps the mouse free while this is live and no group lets pointers pass through its object.
class NeedsPointer : public Component {
    void OnEnable() override { OnLateFrame(); }
    void OnLateFrame() override {
        Controls().WantPointerFree(this, CanvasGroup::AllAbove(Object(), &CanvasGroup::catchesPointers));
    }
    void OnDisable() override { Controls().WantPointerFree(this, false); }
};

} // namespace drennholt
