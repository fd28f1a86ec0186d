/*
 * Applies a group's fade and pointer setting to the area during layout, and looks up the parents
 * for flags that are needed outside it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/Area.h"

namespace drennholt {

bool CanvasGroup::AllAbove(const SceneObject& object, bool CanvasGroup::* flag) {
    for (const SceneObject* above = &object; above; above = above->Parent())
        if (const auto* group = above->Get<CanvasGroup>(); group && group->IsLive() && !(group->*flag))
            return false;
    return true;
}

void CanvasGroup::Adjust(Area& area) {
    // Fading multiplies: alpha 0.5 on an inherited 0.5 gives 0.25. Pointers, below, can only be
    // switched off, never back on.
    area.tint.a *= Clamp01(alpha);
    area.catchesPointers = area.catchesPointers && catchesPointers;
}

} // namespace drennholt
