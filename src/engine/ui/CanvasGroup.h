#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/Widget.h"

namespace drennholt {

/// Fades and switches off everything on and below its object. A group that is merely transparent still takes
/// clicks.
class CanvasGroup : public Widget {
public:
    /// Whether every live group on and above `object` has `flag` set.
    static bool AllAbove(const SceneObject& object, bool CanvasGroup::* flag);

    float alpha = 1;
    /// Otherwise its controls do nothing, though they look the same.
    bool interactable = true;
    /// Otherwise pointers pass through to whatever is behind.
    bool catchesPointers = true;

private:
    void Adjust(Area& area) override;
};

} // namespace drennholt
