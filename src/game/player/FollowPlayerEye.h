#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Singleton.h"

namespace drennholt {

/// The lab's eye, which follows the local player in small jerks.
class FollowPlayerEye : public Component, public Singleton<FollowPlayerEye> {
public:
    Ref<SceneObject> currentTarget;
    float rotationSpeed = 45;

private:
    void OnCreate() override { BecomeInstance(); }
    void OnStart() override { StartRoutine(Follow()); }
    Routine Follow();
};

} // namespace drennholt
