#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Hangs the camera under `place`, looking the way that it looks.
void Mount(SceneObject& camera, SceneObject& place);

/// On the main camera: attaches it to whatever it is told to follow.
class MainCameraScript : public Component {
public:
    /// Takes effect late in the frame. `hold` then rides with the camera, from where it is.
    void Follow(Ref<SceneObject> place, Ref<SceneObject> hold);
    /// Takes effect at once.
    void SetCameraDeath(SceneObject& deathCam);

    /// A point ahead of the camera, for the character's head to turn to.
    Ref<SceneObject> lookAnimatorTarget;

private:
    void OnLateFrame() override;
    void Attach();

    Ref<SceneObject> target;
    Ref<SceneObject> holdPosition;
    bool isTargetSet = false;
};

} // namespace drennholt
