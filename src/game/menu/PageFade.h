#pragma once

#include "engine/scene/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace drennholt {

/// Fades a group's alpha. The front end's pages all come and go this way.
inline Tween FadeGroup(const Ref<CanvasGroup>& group, float alpha, float seconds) {
    return TweenTo(FieldOf<CanvasGroup>(group, &CanvasGroup::alpha), alpha, seconds);
}

} // namespace drennholt
