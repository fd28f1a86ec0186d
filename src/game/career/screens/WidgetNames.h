#pragma once

#include "engine/core/Text.h"
#include "engine/scene/SceneObject.h"

#include <string_view>

namespace drennholt {

/// The first object below `parent` with that whole name in any letter case, depth first, active or not. The
/// career's screens find the widgets of a layout so, whoever drew it.
inline SceneObject* FindNamedBelow(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.Children()) {
        if (EqualsIgnoreCase(child->name, name))
            return child;
        if (SceneObject* found = FindNamedBelow(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace drennholt
