#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/ui/Placement.h"

namespace drennholt {

/// Places an object below a canvas; one that has none fills its parent. Scale and rotation are the object's
/// own, and its local position counts for nothing.
class AnchoredRect : public Component, public Placement {
public:
    explicit AnchoredRect(const Placement& placement = {}) : Placement(placement) {}

    void Set(const Placement& placement) { static_cast<Placement&>(*this) = placement; }
};

/// A new child with an `AnchoredRect`. Later children are drawn over earlier ones.
inline SceneObject& AddRect(SceneObject& parent, std::string name, const Placement& placement = {}) {
    SceneObject& child = parent.AddChild(std::move(name));
    child.Add<AnchoredRect>(placement);
    return child;
}

} // namespace drennholt
