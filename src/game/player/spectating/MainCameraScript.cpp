/*
 * Follow stores a target and clears isTargetSet, which makes the next OnLateFrame attach once;
 * SetCameraDeath skips that wait. Attach mounts the camera and then hangs the hold under it.
 */
#include "game/player/spectating/MainCameraScript.h"

namespace drennholt {

void Mount(SceneObject& camera, SceneObject& place) {
    camera.SetParent(&place);
    // Local values are relative to the parent, so the parent must be set first.
    camera.SetLocalPosition({});
    camera.SetLocalRotation(kNoRotation);
}

void MainCameraScript::Follow(Ref<SceneObject> place, Ref<SceneObject> hold) {
    target = std::move(place);
    holdPosition = std::move(hold);
    isTargetSet = false;
}

void MainCameraScript::SetCameraDeath(SceneObject& deathCam) {
    target = deathCam;
    Attach();
}

void MainCameraScript::OnLateFrame() {
    if (target && !isTargetSet)
        Attach();
}

void MainCameraScript::Attach() {
    Mount(Object(), *target);
    if (holdPosition)
        holdPosition->SetParent(&Object());
    isTargetSet = true;
}

} // namespace drennholt
