#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Turns its object about the vertical, ten times a second, to face a target.
class FaceTargetYAxis : public Component {
public:
    Ref<SceneObject> targetTransform;

private:
    void OnStart() override { StartRoutine(Face()); }
    Routine Face();
};

} // namespace drennholt
